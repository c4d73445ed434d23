#pragma once

// Controls that choose with the arrow keys (a group of radio buttons, a segmented picker): they say so, and a window
// that otherwise keeps the arrows from its controls lets them through to one of these.
#include <Qt>

class QWidget;

namespace ArrowKeys {

// `control` and everything inside it answer the arrows themselves.
void answeredBy(QWidget* control);
// Whether `focus`, or a control around it, answers the arrows.
[[nodiscard]] bool answeredFor(const QWidget* focus);
// Which neighbour an arrow chooses in a row or column: -1 the one before (Left, Up; Right when laid out right to
// left), +1 the one after, 0 for any other key.
[[nodiscard]] int step(int key, Qt::LayoutDirection direction);

} // namespace ArrowKeys
