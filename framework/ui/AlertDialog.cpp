#include "framework/ui/AlertDialog.h"

#include "framework/ui/Elide.h"
#include "framework/ui/FocusRing.h"
#include "framework/ui/KitScrollArea.h"
#include "framework/ui/Palette.h"
#include "framework/ui/PaletteFollower.h"
#include "framework/ui/ScreenFit.h"
#include "framework/ui/StandardButton.h"
#include "framework/ui/Symbols.h"
#include "framework/ui/TypedText.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QLabel* textLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Whether `text`, wrapped `width` wide in `font`, breaks its lines only at blanks, so that a name or a path that holds
// a hyphen or a slash reads whole; or, with `slashes`, at blanks and after a path's slashes.
bool breaksOnlyAtBlanks(QString text, const QFont& font, int width, bool slashes = false)
{
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    bool atBlanks = true;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const int start = line.textStart();
        if (start > 0 && !text.at(start - 1).isSpace() && !(slashes && text.at(start - 1) == u'/'))
            atBlanks = false;
    }
    layout.endLayout();
    return atBlanks;
}

// Whether `c` closes what a label holds ("Delete '%1'", "(%1)"), and so stays when the label is cut.
bool closesAName(QChar c)
{
    return c == u'\'' || c == u'"' || c.category() == QChar::Punctuation_Close ||
           c.category() == QChar::Punctuation_FinalQuote;
}

// `label` cut by the one elide rule to `width`, its closing quote or bracket kept.
QString cutLabel(const QString& label, qreal width, const Elide::Measure& measure)
{
    qsizetype end = label.size();
    while (end > 0 && closesAName(label.at(end - 1)))
        --end;
    return Elide::framed(u"%1"_s + label.mid(end), label.left(end), width, measure);
}

// The window `window` stands on: its parent, or the window it belongs to.
const QWindow* holder(const QWindow* window)
{
    return window->parent() ? window->parent() : window->transientParent();
}

// Whether `modal`, shown, keeps the keys from `window`, as Qt decides for its input: an alert on its own blocks every
// window, an alert on a window that window's family (every window standing on the one the alert stands on, or on
// what that stands on); neither blocks the windows standing on the alert itself.
bool blocks(const QWindow* modal, const QWindow* window)
{
    if (window == modal || modal->isAncestorOf(window, QWindow::IncludeTransients))
        return false;
    if (modal->modality() != Qt::WindowModal)
        return true;
    for (const QWindow* w = window; w; w = holder(w))
        for (const QWindow* m = holder(modal); m; m = holder(m))
            if (m == w)
                return true;
    return false;
}

} // namespace

AlertDialog::AlertDialog(const AlertContent& content, QWidget* parent) : KitDialog(parent), m_content(content)
{
    setObjectName(u"alertDialog"_s);
    // A title or a button may hold a name or a file name.
    setWindowTitle(TypedText::forWindowTitle(content.title));
    setAccessibleName(content.title);
    setSizeGripEnabled(false);

    auto* icon = new QLabel(this);
    const QString symbol =
        content.style == AlertContent::Style::informational ? u"info.circle"_s : u"exclamationmark.triangle"_s;
    const QString tint = content.style == AlertContent::Style::critical ? u"red.token"_s : u"grace.token"_s;
    const QString colour = content.style == AlertContent::Style::informational ? u"accent"_s : tint;
    PaletteFollower::follow(icon, [icon, symbol, colour] {
        icon->setPixmap(
            Symbols::pixmap(symbol, QSize(40, 40), Palette::color(colour, icon), icon->devicePixelRatioF()));
    });
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    icon->setFixedWidth(48);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    auto* title = textLabel(content.title, this);
    title->setObjectName(u"alertTitle"_s);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.1);
    title->setFont(titleFont);
    texts->addWidget(title);
    // Message and explanation: what scrolls when they name more than the screen's height holds.
    auto* body = new QWidget(this);
    auto* bodyTexts = new QVBoxLayout(body);
    bodyTexts->setContentsMargins(0, 0, 0, 0);
    bodyTexts->setSpacing(texts->spacing());
    texts->addWidget(body);
    if (!content.message.isEmpty()) {
        auto* message = textLabel(content.message, body);
        message->setObjectName(u"alertMessage"_s);
        bodyTexts->addWidget(message);
    }
    if (!content.explain.isEmpty()) {
        auto* explain = textLabel(content.explain, body);
        explain->setObjectName(u"alertExplain"_s);
        QFont small = explain->font();
        small.setPointSizeF(small.pointSizeF() * 0.9);
        explain->setFont(small);
        explain->setForegroundRole(QPalette::PlaceholderText);
        bodyTexts->addWidget(explain);
    }
    if (bodyTexts->isEmpty())
        body->hide();
    if (content.showsSuppression) {
        m_suppression = new QCheckBox(
            content.suppressionLabel.isEmpty() ? tr("Do not show this message again") : content.suppressionLabel, this);
        m_suppression->setObjectName(u"alertSuppression"_s);
        m_suppression->setAccessibleName(m_suppression->text());
        FocusRing::attach(m_suppression, 3);
        texts->addSpacing(4);
        texts->addWidget(m_suppression);
    }

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    QList<StandardButton*> buttons;
    for (int i = 0; i < content.buttons.size(); ++i) {
        const AlertContent::Button& b = content.buttons.at(i);
        auto* button =
            new StandardButton(TypedText::forButton(b.label), i == 0 && b.role != AlertContent::Role::cancel, this);
        button->setObjectName(u"alertButton%1"_s.arg(i));
        button->setAccessibleName(b.label);
        button->setDestructive(b.role == AlertContent::Role::destructive);
        button->setMinimumWidth(88);
        connect(button, &QPushButton::clicked, this, [this, i] { choose(i); });
        buttons << button;
    }
    // Reading order puts the default button last, at the trailing edge, as desktop dialogs do.
    for (auto it = buttons.crbegin(); it != buttons.crend(); ++it)
        row->addWidget(*it);
    if (!buttons.isEmpty()) {
        buttons.first()->setDefault(true);
        buttons.first()->setFocus();
    }
    // Tab walks the buttons first to last.
    for (int i = 1; i < buttons.size(); ++i)
        setTabOrder(buttons.at(i - 1), buttons.at(i));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(18);
    layout->addLayout(top);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const QMargins margins = layout->contentsMargins();
    const int besideTexts = margins.left() + icon->width() + top->spacing() + margins.right();
    const int textsRow = besideTexts + fitTexts(besideTexts);
    const int buttonsRow =
        margins.left() + margins.right() +
        fitButtons(buttons, row->spacing(), margins.left() + margins.right(), qMax(textsRow, kWidestForAButton));
    // Beside a wider button row the texts take its width rather than stand in the middle of a gap.
    if (buttonsRow > textsRow)
        for (QLabel* label : findChildren<QLabel*>())
            if (label->wordWrap())
                label->setFixedWidth(buttonsRow - besideTexts);
    fitHeight(*texts, *body);

    // Keys sent to a window the alert blocks are dropped. A window manager may give the keyboard back to such a
    // window after the alert came up (the one below a confirmation that just closed gets it on a later turn), so
    // the alert takes it again. A window it does not block (Preferences beside an alert on the main window), a
    // window of another program, or a menu keeps it.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
        const QWindow* own = windowHandle();
        if (focus && isVisible() && own && focus->type() != Qt::Popup && QGuiApplication::modalWindow() == own &&
            blocks(own, focus))
            activateWindow();
    });
}

int AlertDialog::fitButtons(const QList<StandardButton*>& buttons, int spacing, int besideRow, int most)
{
    const int room = qMin(ScreenFit::room(*this).width(), most) - besideRow;
    for (StandardButton* button : buttons)
        button->ensurePolished(); // measured in the font they will show
    const auto widthOf = [](const StandardButton* button) {
        return qMax(button->sizeHint().width(), button->minimumWidth());
    };
    const auto rowWidth = [&] {
        int width = spacing * int(buttons.size()); // the stretch before them counts as one more
        for (const StandardButton* button : buttons)
            width += widthOf(button);
        return width;
    };
    // A name on a button (the token a delete is about) may be wider than that: the widest label gives way
    // first, as a name gives way everywhere else, the whole of it in the tooltip.
    for (qsizetype pass = 0; pass < buttons.size() && rowWidth() > room; ++pass) {
        const auto widest = std::max_element(buttons.cbegin(), buttons.cend(),
                                             [&](auto* a, auto* b) { return widthOf(a) < widthOf(b); });
        StandardButton* button = *widest;
        const QString label = m_content.buttons.at(widest - buttons.cbegin()).label;
        const Elide::Measure measure = Elide::measure(QFontMetricsF(button->font()));
        const QString cut = cutLabel(label, measure(label) - (rowWidth() - room), measure);
        button->setText(TypedText::forButton(cut));
        if (cut != label)
            button->setToolTip(label);
    }
    return rowWidth();
}

void AlertDialog::fitHeight(QVBoxLayout& texts, QWidget& body)
{
    // The height the alert asks now; nested layouts keep their last answer until told.
    const auto asked = [this, &texts] {
        for (QObject* at = &texts; auto* layout = qobject_cast<QLayout*>(at); at = at->parent())
            layout->invalidate();
        return sizeHint().height();
    };
    const int room = ScreenFit::room(*this).height();
    if (body.isHidden() || asked() <= room)
        return;
    auto* scroll = new KitScrollArea(Qt::Vertical, this);
    scroll->setObjectName(u"alertScroll"_s);
    // Reached by Tab after the buttons, so the keys scroll what the pointer would.
    scroll->setFocusPolicy(Qt::TabFocus);
    FocusRing::attach(scroll);
    // The bar takes its width from the texts, not from the screen the column was fitted to.
    const int width = body.sizeHint().width();
    const int bar = scroll->verticalScrollBar()->sizeHint().width();
    for (QLabel* label : body.findChildren<QLabel*>())
        label->setFixedWidth(width - bar);
    delete texts.replaceWidget(&body, scroll);
    scroll->setWidget(&body);
    scroll->setFixedWidth(width);
    // The texts' height as wrapped now, then less by what the alert still asks beyond the room.
    const int least = 3 * fontMetrics().lineSpacing();
    int height = body.hasHeightForWidth() ? body.heightForWidth(width - bar) : body.sizeHint().height();
    for (int pass = 0; pass < 3; ++pass) {
        scroll->setFixedHeight(qMax(least, height));
        const int over = asked() - room;
        if (over <= 0 || height <= least)
            break;
        height -= over;
    }
}

int AlertDialog::fitTexts(int besideTexts)
{
    const auto title = findChild<QLabel*>(u"alertTitle"_s);
    const int least = kLeastWidth - besideTexts;
    const int most = qMax(least, ScreenFit::room(*this).width() - besideTexts);
    QList<QLabel*> texts;
    for (QLabel* label : findChildren<QLabel*>())
        if (label->wordWrap())
            texts << label;
    const auto breaksWell = [&texts](int width, bool slashes) {
        for (const QLabel* label : std::as_const(texts))
            if (!breaksOnlyAtBlanks(label->text(), label->font(), width, slashes))
                return false;
        return true;
    };
    // The title on one line, so that the title bar, whose font is no larger, shows it whole too; wider where a name
    // or a path would otherwise be broken at a hyphen or a slash, as far as the screen allows; where it does not,
    // as wide as a path breaks only after its slashes.
    const int titleWidth = qBound(least, QFontMetrics(title->font()).horizontalAdvance(title->text()) + 1, most);
    const auto narrowest = [&](bool slashes) {
        for (int width = titleWidth;; width = qMin(width + 4, most)) {
            if (breaksWell(width, slashes))
                return width;
            if (width == most)
                return -1;
        }
    };
    int width = narrowest(false);
    if (width < 0)
        width = narrowest(true);
    if (width < 0)
        width = titleWidth;
    for (QLabel* label : std::as_const(texts))
        label->setFixedWidth(width);
    return width;
}

AlertAnswer AlertDialog::answer() const
{
    return {m_chosen, m_suppression && m_suppression->isChecked()};
}

void AlertDialog::choose(int index)
{
    m_chosen = index;
    done(QDialog::Accepted);
}

void AlertDialog::showEvent(QShowEvent* event)
{
    KitDialog::showEvent(event);
    // The user's next key is for the alert, whether or not the window manager's rules hand a new window the keyboard.
    activateWindow();
}

void AlertDialog::reject()
{
    // Escape or closing the window answers with the cancel button, or the lone button, when there is one.
    int fallback = -1;
    for (int i = 0; i < m_content.buttons.size(); ++i) {
        if (m_content.buttons.at(i).role == AlertContent::Role::cancel) {
            fallback = i;
            break;
        }
    }
    if (fallback < 0 && m_content.buttons.size() == 1)
        fallback = 0;
    m_chosen = fallback;
    QDialog::reject();
}
