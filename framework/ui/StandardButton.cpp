#include "framework/ui/StandardButton.h"

#include "framework/AssignChanged.h"
#include "framework/ui/FocusRing.h"
#include "framework/ui/Palette.h"
#include "framework/ui/StandardButtonColors.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

namespace {
constexpr int kPadX = 20;
constexpr int kPadY = 4;
constexpr qreal kRadius = 6;
} // namespace

StandardButton::StandardButton(const QString& text, bool hasFocus, QWidget* parent)
    : QPushButton(text, parent), m_hasFocus(hasFocus)
{
    setAccessibleName(text);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    FocusRing::attach(this, kRadius);
}

void StandardButton::setHasFocusStyle(bool hasFocus)
{
    if (!assignChanged(m_hasFocus, hasFocus))
        return;
    update();
}

void StandardButton::setDestructive(bool destructive)
{
    m_destructive = destructive;
    update();
}

QSize StandardButton::sizeHint() const
{
    // A label may run over several lines; the painter centres each of them.
    const QSize label = QFontMetrics(font()).size(Qt::TextShowMnemonic, text());
    int width = label.width() + 2 * kPadX;
    if (!icon().isNull())
        width += iconSize().width() + 6;
    // A desktop push button is never lower than 24 px; the padding alone would give less with small fonts.
    return {width, qMax(label.height() + 2 * kPadY, 24)};
}

QSize StandardButton::minimumSizeHint() const
{
    return sizeHint();
}

void StandardButton::paintEvent(QPaintEvent*)
{
    const stbuttonColor colors = stbuttonColor::make(m_hasFocus, isDown());
    const bool enabled = isEnabled();
    const QString fgName = colors.foregroundFor(enabled);
    QColor fg = fgName.isEmpty() ? QColor(Qt::white) : Palette::color(fgName, this);
    const QColor bg = Palette::color(colors.backgroundFor(enabled), this);
    // The token red is tuned for the window, not the button's grey: as it stands it reads at about 3:1 there.
    if (m_destructive && enabled && !m_hasFocus)
        fg = Palette::readableOn(Palette::color(u"red.token", this), bg, 4.5);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(r, kRadius, kRadius);
    p.fillPath(shape, bg);
    if (!m_hasFocus || !enabled) {
        // A hairline keeps a secondary button apart from a window of nearly the same grey.
        p.setPen(QPen(Palette::color(u"separator", this), 1));
        p.drawPath(shape);
    }

    QRect content = rect().adjusted(kPadX, kPadY, -kPadX, -kPadY);
    if (!icon().isNull()) {
        const QSize is = iconSize();
        const int total = is.width() + 6 + QFontMetrics(font()).horizontalAdvance(text());
        const int x = rect().center().x() - total / 2 + 1;
        icon().paint(&p, QRect(x, rect().center().y() - is.height() / 2 + 1, is.width(), is.height()), Qt::AlignCenter,
                     enabled ? QIcon::Normal : QIcon::Disabled);
        content.setLeft(x + is.width() + 6);
        p.setPen(fg);
        p.drawText(content, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text());
        return;
    }
    p.setPen(fg);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, text());
}
