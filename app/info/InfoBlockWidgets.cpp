/*
 * Builds the same information-page blocks as InfoBlockViews, but from plain Qt widgets laid out
 * here: QLabel rows, flat accent-coloured QPushButtons, TopicRow and a hand-built page header. The
 * public helpers supply icons, fonts and palette colours, looked up through Palette for the widget
 * they serve. Clickable widgets are named by nameFor and marked by markTarget. They are wired to
 * open(), which dispatches on the target kind to the InfoActions callbacks. The handlers keep
 * their own copies of the target and the actions.
 */
#include "app/info/InfoBlockWidgets.h"

#include "app/AppLog.h"
#include "app/info/TopicRow.h"
#include "framework/info/AccountStatusText.h"
#include "framework/info/InfoTexts.h"
#include "framework/ui/Divider.h"
#include "framework/ui/Fonts.h"
#include "framework/ui/Palette.h"
#include "framework/ui/Symbols.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace InfoBlockWidgets {

namespace {

// Plain text, selectable by mouse, and word-wrapped unless wrap is false.
QLabel* label(const QString& text, QWidget* parent, bool wrap = true)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(wrap);
    l->setTextFormat(Qt::PlainText);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// Both font helpers take the font by value and return the changed copy, leaving the widget's own
// font untouched.
QFont withWeight(QFont font, QFont::Weight weight)
{
    font.setWeight(weight);
    return font;
}

QFont scaled(QFont font, qreal factor)
{
    font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

// Stores the target kind as its int value, and the target's text, under the two property names.
void markTarget(QWidget* w, const InfoTarget& target)
{
    w->setProperty(targetKindProperty, static_cast<int>(target.kind));
    w->setProperty(targetProperty, target.value);
}

// Only letters and digits are appended, so "Help & support" under "infoLink_" becomes
// "infoLink_Helpsupport".
QString nameFor(const QString& prefix, const QString& caption)
{
    QString name = prefix;
    for (const QChar c : caption)
        if (c.isLetterOrNumber())
            name += c;
    return name;
}

// An accent-coloured button that opens `target`.
QPushButton* linkButton(const QString& caption, const InfoTarget& target, const InfoActions& actions, QWidget* parent)
{
    // A click runs open(); the button is the connection's context, so the connection goes when the
    // button does.
    QPushButton* b = accentButton(caption, parent);
    b->setObjectName(nameFor(QStringLiteral("infoLink_"), caption));
    markTarget(b, target);
    QObject::connect(b, &QPushButton::clicked, b, [target, actions] { open(target, actions); });
    return b;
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

QWidget* linkRow(const QString& label, const QString& caption, const InfoTarget& target, const InfoActions& actions,
                 QWidget* parent, const QString& symbolName = {})
{
    // The optional leading label does not wrap; the trailing stretch keeps the label and button
    // packed at the left.
    QWidget* w = row(parent, 4);
    auto* h = static_cast<QHBoxLayout*>(w->layout());
    if (!label.isEmpty())
        h->addWidget(InfoBlockWidgets::label(label, w, false));
    QPushButton* button = linkButton(caption, target, actions, w);
    // An unknown symbol name gives a null icon from symbol(), which leaves the button without one.
    if (!symbolName.isEmpty())
        button->setIcon(symbol(symbolName, button));
    h->addWidget(button);
    h->addStretch(1);
    return w;
}

QLabel* symbolLabel(const QString& name, int size, QWidget* parent)
{
    auto* l = new QLabel(parent);
    // The width is fixed to size even when no icon is found, so text beside an image-less line
    // starts where the others do.
    l->setFixedWidth(size);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    const QIcon icon = symbol(name, parent);
    if (!icon.isNull())
        l->setPixmap(icon.pixmap(size, size));
    return l;
}

QWidget* infoLine(const InfoBlock& b, const InfoActions& actions, QWidget* parent)
{
    QWidget* w = row(parent, 12);
    auto* h = static_cast<QHBoxLayout*>(w->layout());
    // A bullet line shows b.symbol as text in a label imageSize wide; otherwise b.symbol names an
    // image, lowered 3 pixels.
    if (b.bullet) {
        QLabel* number = label(b.symbol, w, false);
        number->setFixedWidth(b.imageSize);
        h->addWidget(number, 0, Qt::AlignTop);
    } else {
        QLabel* image = symbolLabel(b.symbol, b.imageSize, w);
        image->setContentsMargins(0, 3, 0, 0);
        h->addWidget(image, 0, Qt::AlignTop);
    }
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(label(b.text, w));
    // The link row appears only when the block opens something, with b.detail as its leading text.
    if (b.opens())
        column->addWidget(linkRow(b.detail, b.caption, b.target, actions, w));
    h->addLayout(column, 1);
    return w;
}

QWidget* headingRow(const InfoBlock& b, QWidget* parent)
{
    QWidget* w = row(parent, 4);
    auto* h = static_cast<QHBoxLayout*>(w->layout());
    QLabel* title = label(b.text, w, false);
    // parent must not be null, since its font is the base for both title and detail.
    title->setFont(withWeight(parent->font(), QFont::DemiBold));
    h->addWidget(title, 0, Qt::AlignBottom);
    if (!b.detail.isEmpty()) {
        QLabel* detail = label(b.detail, w, false);
        detail->setFont(scaled(parent->font(), 0.92));
        makeSecondary(detail);
        h->addWidget(detail, 0, Qt::AlignTop);
    }
    h->addStretch(1);
    return w;
}

QWidget* changeLine(const InfoBlock& b, QWidget* parent)
{
    QWidget* w = row(parent, 8);
    auto* h = static_cast<QHBoxLayout*>(w->layout());
    // The indent becomes the row's left margin, so each change line is shifted right by its own
    // indent.
    h->setContentsMargins(b.indent, 0, 0, 0);
    h->addWidget(symbolLabel(b.symbol, 12, w), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(label(b.text, w));
    // The optional detail wraps under the text at 92% size, dimmed by makeSecondary.
    if (!b.detail.isEmpty()) {
        QLabel* detail = label(b.detail, w);
        detail->setFont(scaled(parent->font(), 0.92));
        makeSecondary(detail);
        column->addWidget(detail);
    }
    h->addLayout(column, 1);
    return w;
}

QWidget* mainButton(const InfoBlock& b, const InfoActions& actions, QWidget* parent)
{
    QWidget* w = row(parent, 0);
    auto* h = static_cast<QHBoxLayout*>(w->layout());
    auto* button = new QPushButton(symbol(b.symbol, parent), b.caption, w);
    button->setObjectName(nameFor(QStringLiteral("infoButton_"), b.caption));
    button->setAccessibleName(b.caption);
    // As the default button it is pressed by Enter inside a dialog; the stretches on each side
    // centre it.
    button->setDefault(true);
    button->setCursor(Qt::PointingHandCursor);
    markTarget(button, b.target);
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
    // The selector names the frame's object name, so the rounding applies to the frame and not to
    // its labels.
    box->setStyleSheet(QStringLiteral("QFrame#cloudStatusBox { border-radius: 8px; }"));
    auto* v = new QVBoxLayout(box);
    v->setAlignment(Qt::AlignCenter);
    // Read once when the box is built; without an accountStatus callback, nullopt goes to
    // accountStatusText.
    const auto status = actions.accountStatus ? actions.accountStatus() : std::nullopt;
    for (const QString& s : QStringList{b.text, QStringLiteral("- ") + accountStatusText(status)}) {
        QLabel* l = label(s, box, false);
        l->setAlignment(Qt::AlignCenter);
        v->addWidget(l);
    }
    return box;
}

} // namespace

QIcon symbol(const QString& name, const QWidget* tintFor)
{
    // Unknown names give a null icon. The tint is the primary label colour resolved for tintFor
    // when one is given, otherwise the default lookup.
    if (!Symbols::has(name))
        return {};
    return Symbols::icon(name, tintFor ? Palette::color(u"label.primary", tintFor) : Palette::color(u"label.primary"));
}

QFont titleFont()
{
    return Fonts::light(20);
}

QFont bodyFont()
{
    return Fonts::system(12);
}

void makeSecondary(QWidget* widget)
{
    // Copies the widget's palette and changes only WindowText, so its other roles stay as they
    // were.
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, Palette::color(u"label.secondary", widget));
    widget->setPalette(pal);
}

QPushButton* accentButton(const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    // Flat, borderless, with 2 pixels of side padding, left-aligned and underlined under the
    // pointer, so it reads as a link.
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setAccessibleName(caption);
    // The caption's colour comes from the palette below, so it follows the theme the button is shown in.
    b->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0 2px; text-align: left; } "
                                    "QPushButton:hover { text-decoration: underline; }"));
    QPalette pal = b->palette();
    pal.setColor(QPalette::ButtonText, Palette::color(u"accent", parent));
    b->setPalette(pal);
    return b;
}

void open(const InfoTarget& target, const InfoActions& actions)
{
    switch (target.kind) {
    case InfoTarget::Kind::page:
        // Only a page target with no navigate callback is logged; other kinds without a callback,
        // and none, do nothing.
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
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("infoPageHeader"));
    auto* v = new QVBoxLayout(w);
    // A 4-pixel bottom margin follows the hairline that ends the header.
    v->setContentsMargins(0, 0, 0, 4);
    v->setSpacing(6);
    QWidget* top = row(w, 8);
    auto* h = static_cast<QHBoxLayout*>(top->layout());
    QLabel* image = symbolLabel(symbolName, 24, top);
    // With a subtitle the image is top-aligned and lowered 4 pixels to sit beside the title; with
    // only a title it is centred vertically.
    if (!subtitle.isEmpty())
        image->setContentsMargins(0, 4, 0, 0);
    h->addWidget(image, 0, subtitle.isEmpty() ? Qt::AlignVCenter : Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    QLabel* titleLabel = label(title, top, false);
    titleLabel->setObjectName(QStringLiteral("infoPageTitle"));
    titleLabel->setFont(titleFont());
    texts->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        QLabel* sub = label(subtitle, top, false);
        sub->setObjectName(QStringLiteral("infoPageSubtitle"));
        // The subtitle is 92% of the parent's font, so parent must not be null.
        sub->setFont(scaled(parent->font(), 0.92));
        makeSecondary(sub);
        texts->addWidget(sub);
    }
    h->addLayout(texts, 1);
    v->addWidget(top);
    v->addWidget(Divider::hairline(w));
    return w;
}

QWidget* block(const InfoBlock& b, const InfoActions& actions, QWidget* parent)
{
    using Kind = InfoBlock::Kind;
    // Each kind returns from its case; the final return serves only values outside the listed
    // kinds.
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
    case Kind::note: {
        QLabel* l = label(b.text, parent);
        makeSecondary(l);
        return l;
    }
    case Kind::divider:
        return Divider::hairline(parent);
    case Kind::line:
        return infoLine(b, actions, parent);
    case Kind::numbered: {
        // A numbered block shows b.symbol as its number, centred in a 20-pixel column, with the
        // wrapping text taking the rest of the row.
        QWidget* w = row(parent, 6);
        auto* h = static_cast<QHBoxLayout*>(w->layout());
        QLabel* number = label(b.symbol, w, false);
        number->setFixedWidth(20);
        number->setAlignment(Qt::AlignCenter);
        h->addWidget(number);
        h->addWidget(label(b.text, w), 1);
        return w;
    }
    case Kind::topic: {
        // The topic's icon is 18 pixels and tinted for parent; a click on the row runs open() with
        // the block's target.
        auto* t = new TopicRow(symbol(b.symbol, parent), 18, b.text, b.detail, parent);
        t->setObjectName(nameFor(QStringLiteral("infoTopic_"), b.text));
        markTarget(t, b.target);
        QObject::connect(t, &TopicRow::clicked, t, [target = b.target, actions] { open(target, actions); });
        return t;
    }
    case Kind::link:
        // Here b.text is the leading label, b.caption the button's caption, and b.symbol its
        // optional icon.
        return linkRow(b.text, b.caption, b.target, actions, parent, b.symbol);
    case Kind::button:
        return mainButton(b, actions, parent);
    case Kind::status:
        return statusBox(b, actions, parent);
    case Kind::version: {
        QLabel* l = label(b.text, parent, false);
        l->setFont(withWeight(scaled(parent->font(), 1.25), QFont::Normal));
        l->setContentsMargins(0, 8, 0, 0);
        return l;
    }
    case Kind::change:
        return changeLine(b, parent);
    case Kind::licence: {
        // The licence block shows InfoTexts::licenceText() at 92% size, ignoring b.text.
        QLabel* l = label(InfoTexts::licenceText(), parent);
        l->setObjectName(QStringLiteral("licenceText"));
        l->setFont(scaled(parent->font(), 0.92));
        return l;
    }
    }
    return label(b.text, parent);
}

} // namespace InfoBlockWidgets
