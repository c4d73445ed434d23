#include "framework/ui/ReadableIndicators.h"

#include "framework/ui/Palette.h"

#include <QPainter>
#include <QStyleOption>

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
