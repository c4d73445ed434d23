/*
 * Maps each InfoBlock kind to a widget from the interface kit (InfoLine, LinkButton, InfoButton,
 * InfoPageHeader, StandardButton) or to a plain label. Each clickable widget gets an object name
 * built by nameFor from its caption, plus the properties set by markTarget. Its click handler
 * calls open(), which dispatches on the target kind to the InfoActions callbacks. The handlers
 * copy the target and the InfoActions by value, so the caller's actions object need not outlive
 * the widgets.
 */
#include "app/info/InfoBlockViews.h"

#include "app/AppLog.h"
#include "framework/info/AccountStatusText.h"
#include "framework/info/InfoTexts.h"
#include "framework/ui/Divider.h"
#include "framework/ui/InfoBlocks.h"
#include "framework/ui/LinkButton.h"
#include "framework/ui/StandardButton.h"
#include "framework/ui/Symbols.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace InfoBlockViews {

namespace {

// Plain text keeps markup in page text from being rendered; the text is selectable by mouse and
// wraps unless wrap is false.
QLabel* label(const QString& text, QWidget* parent, bool wrap = true)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(wrap);
    l->setTextFormat(Qt::PlainText);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// Dims the label with the palette's placeholder colour and returns the same label, so calls can be
// nested.
QLabel* secondary(QLabel* l)
{
    l->setForegroundRole(QPalette::PlaceholderText);
    return l;
}

QFont withWeight(QFont font, QFont::Weight weight)
{
    font.setWeight(weight);
    return font;
}

// Multiplies the point size: a 12-point font scaled by 0.92 becomes 11.04 points.
QFont scaled(QFont font, qreal factor)
{
    font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

// Keeps only letters and digits: prefix "infoLink_" and caption "Open help…" give
// "infoLink_Openhelp". Captions that differ only in spaces or punctuation get the same name.
QString nameFor(const QString& prefix, const QString& caption)
{
    QString name = prefix;
    for (const QChar c : caption)
        if (c.isLetterOrNumber())
            name += c;
    return name;
}

// A row whose items are aligned one by one: an aligned layout would stop passing its wrapped labels' height on.
QWidget* row(QWidget* parent, int spacing)
{
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(spacing);
    return w;
}

LinkButton* link(const QString& text, const QString& caption, const InfoTarget& target, const InfoActions& actions,
                 QWidget* parent, const QString& symbol = {})
{
    auto* b = new LinkButton(
        text, caption, [target, actions] { open(target, actions); }, parent);
    b->title()->setObjectName(nameFor(QStringLiteral("infoLink_"), caption));
    if (!symbol.isEmpty())
        b->title()->setSymbol(symbol);
    markTarget(b->title(), target);
    return b;
}

QWidget* infoLine(const InfoBlock& b, const InfoActions& actions, QWidget* parent)
{
    // The link exists only when the block opens something; it is created without a parent and
    // handed to InfoLine.
    QWidget* subview = b.opens() ? link(b.detail, b.caption, b.target, actions, nullptr) : nullptr;
    return new InfoLine(qreal(b.imageSize), b.symbol, b.text, subview, b.bullet, parent);
}

QWidget* headingRow(const InfoBlock& b, QWidget* parent)
{
    QWidget* w = row(parent, 4);
    auto* h = static_cast<QHBoxLayout*>(w->layout());
    QLabel* title = label(b.text, w, false);
    title->setFont(withWeight(parent->font(), QFont::DemiBold));
    // The title is bottom-aligned and the detail top-aligned in one non-wrapping row; parent must
    // not be null, since its font is the base for both.
    h->addWidget(title, 0, Qt::AlignBottom);
    if (!b.detail.isEmpty()) {
        QLabel* detail = secondary(label(b.detail, w, false));
        detail->setFont(scaled(parent->font(), 0.92));
        h->addWidget(detail, 0, Qt::AlignTop);
    }
    h->addStretch(1);
    return w;
}

QWidget* changeLine(const InfoBlock& b, QWidget* parent)
{
    QWidget* w = row(parent, 0);
    auto* h = static_cast<QHBoxLayout*>(w->layout());
    // The block's indent becomes the row's left margin; a block with no detail passes null to
    // InfoLine.
    h->setContentsMargins(b.indent, 0, 0, 0);
    auto* detail = b.detail.isEmpty() ? nullptr : secondary(label(b.detail, nullptr));
    if (detail)
        detail->setFont(scaled(parent->font(), 0.92));
    h->addWidget(new InfoLine(12, b.symbol, b.text, detail, false, w));
    return w;
}

QWidget* mainButton(const InfoBlock& b, const InfoActions& actions, QWidget* parent)
{
    QWidget* w = row(parent, 0);
    auto* h = static_cast<QHBoxLayout*>(w->layout());
    // Stretches on both sides centre the button; it gets a white icon only when the block names a
    // symbol.
    auto* button = new StandardButton(b.caption, /*hasFocus=*/true, w);
    if (!b.symbol.isEmpty())
        button->setIcon(Symbols::icon(b.symbol, Qt::white));
    button->setObjectName(nameFor(QStringLiteral("infoButton_"), b.caption));
    button->setAccessibleName(b.caption);
    button->setCursor(Qt::PointingHandCursor);
    markTarget(button, b.target);
    // The button is the connection's context, so the connection ends when the button does.
    QObject::connect(button, &QPushButton::clicked, button, [target = b.target, actions] { open(target, actions); });
    h->addStretch(1);
    h->addWidget(button);
    h->addStretch(1);
    return w;
}

QWidget* statusBox(const InfoBlock& b, const InfoActions& actions, QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("cloudStatusBox"));
    box->setAutoFillBackground(true);
    box->setBackgroundRole(QPalette::AlternateBase);
    // The selector names the frame by its object name, so the rounding applies to the frame and
    // not to its labels.
    box->setStyleSheet(QStringLiteral("QFrame#cloudStatusBox { border-radius: 8px; }"));
    auto* v = new QVBoxLayout(box);
    v->setAlignment(Qt::AlignCenter);
    // The account status is read once, when the box is built, and stays as shown; with no
    // accountStatus callback, nullopt goes to accountStatusText.
    const auto status = actions.accountStatus ? actions.accountStatus() : std::nullopt;
    for (const QString& s : QStringList{b.text, QStringLiteral("- ") + accountStatusText(status)}) {
        QLabel* l = label(s, box, false);
        l->setAlignment(Qt::AlignCenter);
        v->addWidget(l);
    }
    return box;
}

} // namespace

void markTarget(QWidget* w, const InfoTarget& target)
{
    // The enum is stored as its int value, beside the target's text.
    w->setProperty(targetKindProperty, static_cast<int>(target.kind));
    w->setProperty(targetProperty, target.value);
}

void open(const InfoTarget& target, const InfoActions& actions)
{
    switch (target.kind) {
    case InfoTarget::Kind::page:
        // Only a page target without navigate is logged; url and aboutWindow targets without a
        // callback, and none targets, do nothing.
        if (actions.navigate)
            actions.navigate(target.value);
        else
            qCWarning(lcApp) << "no navigation for the page" << target.value;
        return;
    case InfoTarget::Kind::url:
        if (actions.openUrl)
            actions.openUrl(QUrl(target.value));
        return;
    case InfoTarget::Kind::aboutWindow:
        if (actions.showAbout)
            actions.showAbout();
        return;
    case InfoTarget::Kind::none:
        return;
    }
}

QWidget* header(const QString& symbolName, const QString& title, const QString& subtitle, QWidget* parent)
{
    auto* h = new InfoPageHeader(symbolName, title, subtitle, parent);
    h->setObjectName(QStringLiteral("infoPageHeader"));
    return h;
}

QWidget* block(const InfoBlock& b, const InfoActions& actions, QWidget* parent)
{
    using Kind = InfoBlock::Kind;
    // Every kind returns from its own case; the final return runs only for a value outside the
    // listed kinds and shows the block's text.
    switch (b.kind) {
    case Kind::text:
        return label(b.text, parent);
    case Kind::strong: {
        QLabel* l = label(b.text, parent);
        l->setFont(withWeight(parent->font(), QFont::Bold));
        return l;
    }
    case Kind::heading:
        return headingRow(b, parent);
    case Kind::note:
        return secondary(label(b.text, parent));
    case Kind::divider:
        return Divider::hairline(parent);
    case Kind::line:
        return infoLine(b, actions, parent);
    case Kind::numbered:
        // Numbered blocks reuse InfoLine with a 20-wide slot and the bullet flag set, with
        // b.symbol in the symbol place.
        return new InfoLine(20, b.symbol, b.text, nullptr, /*bullet=*/true, parent);
    case Kind::topic: {
        auto* t = new InfoButton(
            b.symbol, 18, b.text, b.detail, [target = b.target, actions] { open(target, actions); }, parent);
        t->setObjectName(nameFor(QStringLiteral("infoTopic_"), b.text));
        markTarget(t, b.target);
        return t;
    }
    case Kind::link:
        return link(b.text, b.caption, b.target, actions, parent, b.symbol);
    case Kind::button:
        return mainButton(b, actions, parent);
    case Kind::status:
        return statusBox(b, actions, parent);
    case Kind::version: {
        QLabel* l = label(b.text, parent, false);
        // Version headings are 1.25 times the parent's point size at normal weight, with 8 pixels
        // above.
        l->setFont(withWeight(scaled(parent->font(), 1.25), QFont::Normal));
        l->setContentsMargins(0, 8, 0, 0);
        return l;
    }
    case Kind::change:
        return changeLine(b, parent);
    case Kind::licence: {
        // The licence block ignores b.text and shows InfoTexts::licenceText() at 92% size.
        QLabel* l = label(InfoTexts::licenceText(), parent);
        l->setObjectName(QStringLiteral("licenceText"));
        l->setFont(scaled(parent->font(), 0.92));
        return l;
    }
    }
    return label(b.text, parent);
}

} // namespace InfoBlockViews
