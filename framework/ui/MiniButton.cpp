/*
 * Draws a rounded background, a round badge with a tinted symbol, and a word-wrapped label to its
 * right, plus an optional shortcut caption in the top trailing corner. resizeEvent places the
 * label and caption, and paintEvent draws the rest. Enter, leave and click update MiniButtonState
 * and repaint, and a click also runs the action.
 */
#include "framework/ui/MiniButton.h"

#include "framework/ui/FocusRing.h"
#include "framework/ui/Fonts.h"
#include "framework/ui/KeySigns.h"
#include "framework/ui/LitColours.h"
#include "framework/ui/Palette.h"
#include "framework/ui/Symbols.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace {
constexpr int kSidePadding = 6 + 6; // the body's own 6 points inside the background's margin
constexpr int kVerticalPadding = 8;
// The badge is 28 square, so the label starts at 12 + 28 + 8 = 48 from the left edge.
constexpr int kBadge = 28;
constexpr int kSpacing = 8;
} // namespace

MiniButton::MiniButton(const QString& img, const QString& txt, Colors colors, std::function<void()> action,
                       QWidget* parent)
    : KitButton(parent), m_img(img), m_colors(std::move(colors)), m_action(std::move(action)),
      m_text(new QLabel(txt, this))
{
    setText(txt);
    setAccessibleName(txt);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    FocusRing::attach(this, 12);
    m_text->setTextFormat(Qt::PlainText);
    // The window's text colour, as the background below it is the window theme's: not the button's text colour.
    LitColours::setLabelColour(m_text, QColor());
    m_text->setWordWrap(true);
    // Clicks and hover over the words reach the button, so enter, leave and clicked still fire.
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Each click goes through the private clicked(), which flips the hover flag and then runs the
    // action.
    connect(this, &QAbstractButton::clicked, this, &MiniButton::clicked);
}

MiniButton* MiniButton::popOver(const QString& img, const QString& txt, const QKeySequence& shortcut,
                                std::function<void()> action, QWidget* parent)
{
    auto* button =
        new MiniButton(img, txt, {u"token.background"_s, 0.6, u"button.std.bottom"_s, 0.4}, std::move(action), parent);
    button->setFont(Fonts::system(11.5)); // the label inherits it, so a screen may set a smaller one
    button->setShortcutCaption(shortcut);
    return button;
}

void MiniButton::setShortcutCaption(const QKeySequence& shortcut)
{
    const QString caption = shortcutCaption(shortcut);
    // A sequence with no text gets no caption, description or tooltip, and sizeHint and
    // resizeEvent then leave the caption out.
    if (caption.isEmpty())
        return;
    m_caption = new QLabel(caption, this);
    m_caption->setObjectName(u"miniButtonShortcut"_s);
    m_caption->setFont(Fonts::system(8.5));
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_caption->setForegroundRole(QPalette::PlaceholderText);
    // Sized now so that resizeEvent can place it by its width and height.
    m_caption->adjustSize();
    setAccessibleDescription(caption);
    setToolTip(caption);
}

QRect MiniButton::badgeRect() const
{
    return {kSidePadding, (height() - kBadge) / 2, kBadge, kBadge};
}

QSize MiniButton::sizeHint() const
{
    const QSize text = m_text->sizeHint();
    int width = kSidePadding * 2 + kBadge + kSpacing + text.width();
    // Example: a 60 x 16 label gives 24 + 28 + 8 + 60 = 120 wide and max(28, 16) + 16 = 44 high; a
    // caption adds half its width and 4.
    int height = qMax(kBadge, text.height()) + 2 * kVerticalPadding;
    if (m_caption) {
        width += m_caption->sizeHint().width() / 2;
        height += 4;
    }
    return {width, height};
}

QSize MiniButton::minimumSizeHint() const
{
    // Keeps at least 40 pixels for the label, which gives 100 x 44.
    return {kSidePadding * 2 + kBadge + kSpacing + 40, kBadge + 2 * kVerticalPadding};
}

void MiniButton::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    const int textLeft = kSidePadding + kBadge + kSpacing;
    const int textWidth = qMax(10, width() - textLeft - kSidePadding);
    // Uses the wrapped height at this width, or the label's hint when heightForWidth gives none,
    // and never exceeds the button's height.
    const int textHeight = qMin(height(), m_text->heightForWidth(textWidth) > 0 ? m_text->heightForWidth(textWidth)
                                                                                : m_text->sizeHint().height());
    // Below the shortcut caption when there is one, so the two never overlap.
    const int top = m_caption ? m_caption->height() : 0;
    // Example: height 44, a 12-high caption and a 16-high label give y = 12 + (44 - 12 - 16) / 2 =
    // 20.
    m_text->setGeometry(textLeft, top + (height() - top - textHeight) / 2, textWidth, textHeight);
    if (m_caption)
        m_caption->move(width() - 5 - m_caption->width(), 2);
}

void MiniButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor background = Palette::color(m_colors.background, this);
    // The colour's own alpha is replaced by the configured opacity.
    background.setAlphaF(static_cast<float>(m_colors.backgroundOpacity));
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    p.fillPath(shape, background);

    const bool hover = m_state.hover();
    p.setPen(Qt::NoPen);
    p.setBrush(MiniButtonState::badgeColor(hover, Palette::color(m_colors.badge, this), m_colors.badgeOpacity,
                                           LitColours::fill(this)));
    const QRect badge = badgeRect();
    p.drawEllipse(badge);
    const QColor symbol = MiniButtonState::symbolColor(hover, Palette::color(u"label.primary", this));
    const QRect symbolRect(badge.center().x() - 7, badge.center().y() - 7, 16, 16);
    p.drawPixmap(symbolRect.topLeft(), Symbols::pixmap(m_img, QSize(16, 16), symbol, devicePixelRatioF()));
}

void MiniButton::enterEvent(QEnterEvent* event)
{
    m_state.enter();
    // Repaints so the badge and symbol take the hover colours.
    update();
    QAbstractButton::enterEvent(event);
}

void MiniButton::leaveEvent(QEvent* event)
{
    m_state.leave();
    update();
    QAbstractButton::leaveEvent(event);
}

void MiniButton::clicked()
{
    // With an empty action, a click only flips the flag and repaints.
    m_state.click();
    update();
    if (m_action)
        m_action();
}
