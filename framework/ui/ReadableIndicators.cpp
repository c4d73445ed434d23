#include "framework/ui/ReadableIndicators.h"

#include "framework/ui/Palette.h"

#include <QPainter>
#include <QStyleOption>

namespace {

// A rounded bar a little narrower than the track; under the pointer or dragged it reads stronger still.
void paintHandle(QPainter& painter, const QRect& slider, const QStyleOptionSlider& bar)
{
    const QColor window = bar.palette.color(QPalette::Window);
    QColor colour = ReadableIndicators::edge(bar.palette);
    const bool touched = (bar.activeSubControls & QStyle::SC_ScrollBarSlider) &&
                         (bar.state & (QStyle::State_MouseOver | QStyle::State_Sunken));
    if (touched)
        colour = Palette::readableOn(colour, window, 4.5);
    if (!(bar.state & QStyle::State_Enabled))
        colour.setAlphaF(0.5f);
    const bool vertical = bar.orientation == Qt::Vertical;
    const int across = vertical ? slider.width() : slider.height();
    const int inset = qMax(1, across / 5);
    const QRectF shape = QRectF(slider).adjusted(vertical ? inset : 1, vertical ? 1 : inset, vertical ? -inset : -1,
                                                 vertical ? -1 : -inset);
    const qreal radius = qMin(shape.width(), shape.height()) / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(shape, radius, radius);
    painter.restore();
}

} // namespace

ReadableIndicators::ReadableIndicators(QStyle* base) : QProxyStyle(base) {}

QColor ReadableIndicators::edge(const QPalette& palette)
{
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    const QColor between = QColor::fromRgbF((window.redF() + text.redF()) / 2, (window.greenF() + text.greenF()) / 2,
                                            (window.blueF() + text.blueF()) / 2);
    // A little above 3:1, so the antialiased ring still gets there.
    return Palette::readableOn(between, window, 3.3);
}

// A plain text box's edge, as the kit's own fields draw theirs; a focused box keeps the style's focus edge.
void ReadableIndicators::drawFieldEdge(const QStyleOption* option, QPainter* painter)
{
    if (!(option->state & State_Enabled) || (option->state & State_HasFocus))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(edge(option->palette), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

void ReadableIndicators::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element == PE_FrameLineEdit) {
        drawFieldEdge(option, painter);
        return;
    }
    const bool indicator = element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton;
    // A disabled control may stay faint; a focused one shows the focus look in its place.
    const bool keyboardFocus = (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange);
    if (!indicator || !(option->state & State_Enabled) || keyboardFocus)
        return;
    painter->save();
    painter->setPen(QPen(edge(option->palette), 1));
    painter->setBrush(Qt::NoBrush);
    if (element == PE_IndicatorCheckBox) {
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    } else {
        // A circle is antialiased; a ring a pixel and a half wide keeps its full colour along most of it.
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(QPen(edge(option->palette), 1.5));
        painter->drawEllipse(QRectF(option->rect).adjusted(1.25, 1.25, -1.25, -1.25));
    }
    painter->restore();
}

void ReadableIndicators::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                            QPainter* painter, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The style keeps its arrows; the track and the handle are drawn here.
    QStyleOptionSlider arrows = *bar;
    arrows.subControls &= SC_ScrollBarAddLine | SC_ScrollBarSubLine;
    QProxyStyle::drawComplexControl(control, &arrows, painter, widget);
    const QRect track = subControlRect(control, bar, SC_ScrollBarGroove, widget);
    painter->fillRect(track, bar->palette.color(QPalette::Window));
    if (bar->maximum == bar->minimum || !(bar->subControls & SC_ScrollBarSlider))
        return;
    paintHandle(*painter, subControlRect(control, bar, SC_ScrollBarSlider, widget), *bar);
}
