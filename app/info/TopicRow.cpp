/*
 * Paints a button row by hand: a rounded rectangle filled with the alternate base colour, or the
 * highlight colour while hovered or pressed. The icon sits on the left, with the title above a
 * smaller subtitle to its right, each elided to fit. Hover is tracked in m_hover by the enter and
 * leave events, because paintEvent reads it. The size hints use the same padding, spacing and font
 * metrics as the painting, so the layout reserves what is drawn.
 */
#include "app/info/TopicRow.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int padding = 8;
constexpr int spacing = 8;
constexpr int radius = 8;

QFont subtitleFont(QFont font)
{
    // The subtitle font is 92% of the row's font: 13 pt becomes 11.96 pt.
    font.setPointSizeF(font.pointSizeF() * 0.92);
    return font;
}
} // namespace

TopicRow::TopicRow(const QIcon& icon, int iconSize, const QString& title, const QString& subtitle, QWidget* parent)
    : QAbstractButton(parent), m_subtitle(subtitle), m_iconSize(iconSize)
{
    setIcon(icon);
    setText(title);
    setAccessibleName(title);
    setAccessibleDescription(subtitle);
    // The subtitle doubles as the tooltip, so its full text can be read when painting elides it.
    setToolTip(subtitle);
    setCursor(Qt::PointingHandCursor);
    // StrongFocus lets both Tab and a click give the row focus, which paintEvent shows as a ring.
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TopicRow::sizeHint() const
{
    const QFontMetrics title(font());
    const QFontMetrics sub(subtitleFont(font()));
    const int textWidth = std::max(title.horizontalAdvance(text()), sub.horizontalAdvance(m_subtitle));
    const int textHeight = title.height() + sub.height() + 4;
    // Example: with a 24-pixel icon and a 200-pixel text, the width is 8*2 + 24 + 8 + 200 = 248.
    // The height is 16 plus the larger of 24 and the two text lines with 4 between them.
    return {padding * 2 + m_iconSize + spacing + textWidth, padding * 2 + std::max(m_iconSize, textHeight)};
}

QSize TopicRow::minimumSizeHint() const
{
    // The minimum width leaves room for about twelve average characters. The height stays the
    // preferred one, because the row is fixed vertically.
    return {padding * 2 + m_iconSize + spacing + fontMetrics().averageCharWidth() * 12, sizeHint().height()};
}

void TopicRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // isDown also lights the row during a keyboard press, not only under the pointer.
    const bool lit = m_hover || isDown();
    const QPalette& pal = palette();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    p.fillPath(shape, lit ? pal.color(QPalette::Highlight) : pal.color(QPalette::AlternateBase));
    if (hasFocus()) {
        p.setPen(QPen(pal.color(QPalette::Highlight), 2));
        // Inset by one pixel so the 2-pixel pen falls inside the widget; drawn on the rect's edge,
        // half of it would be clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
    }
    const QColor primary = lit ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::WindowText);
    const QColor secondary = lit ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::PlaceholderText);

    const QRect iconRect(padding, padding, m_iconSize, m_iconSize);
    // Selected mode lets an icon with a selected variant match the highlighted text.
    icon().paint(&p, iconRect, Qt::AlignCenter, lit ? QIcon::Selected : QIcon::Normal);

    const int x = padding + m_iconSize + spacing;
    const int width = this->width() - x - padding;
    const QFontMetrics title(font());
    p.setPen(primary);
    p.setFont(font());
    p.drawText(QRect(x, padding, width, title.height()), Qt::AlignLeft | Qt::AlignVCenter,
               title.elidedText(text(), Qt::ElideRight, width));
    const QFont subFont = subtitleFont(font());
    const QFontMetrics sub(subFont);
    p.setPen(secondary);
    p.setFont(subFont);
    // The subtitle starts 2 pixels below the title, while sizeHint reserves 4, which leaves 2
    // pixels spare at the bottom.
    p.drawText(QRect(x, padding + title.height() + 2, width, sub.height()), Qt::AlignLeft | Qt::AlignVCenter,
               sub.elidedText(m_subtitle, Qt::ElideRight, width));
}

void TopicRow::enterEvent(QEnterEvent* event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TopicRow::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}
