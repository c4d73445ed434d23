#pragma once

// The one keyboard-focus look of the kit's controls: a ring in the accent colour a small gap outside the control,
// with the window colour in the gap and a hairline of it outside, so that the ring reads the same next to any fill:
// the emphasised blue one, or a chosen neighbour's. An attached control's own focus look (its style's focus frame
// or outline) gives way to it.
//
//     FocusRing::attach(button, 6);           // corner radius of the button's shape
//
// The ring is drawn by a widget of its own ("focusRing") over the control's window, or over the scroll area's
// viewport the control sits in, so it is not clipped to the control or its layout neighbours. A control that keeps
// room for the ring inside its own rect draws it with paint() instead and stays unattached. Either way the ring shows
// only where the keyboard put the focus (FocusVisibility).
#include <QColor>
#include <QRectF>

class QPainter;
class QWidget;

namespace FocusRing {

constexpr int kWidth = 2;
constexpr int kGap = 2;
// How far the ring reaches beyond the control, and its outer hairline one pixel further.
constexpr int kMargin = kWidth + kGap;
constexpr int kHalo = 1;

[[nodiscard]] QColor color(const QWidget* widget);
// Whether `control` shows the ring now: it has the focus, and the keyboard rather than the pointer put it there.
[[nodiscard]] bool shows(const QWidget* control);
// The ring around `control` (painter coordinates), whose shape has corners of `radius`; a radius of half the
// control's height or more rounds its ends fully. `window` fills the gap and the hairline.
void paint(QPainter& painter, const QRectF& control, qreal radius, const QColor& colour, const QColor& window);
// Attaching again only changes the radius.
void attach(QWidget* control, qreal radius = 0);
// For a control that draws the ring inside its own margins from now on.
void detach(QWidget* control);

} // namespace FocusRing
