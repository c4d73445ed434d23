#pragma once

// A mouse press anywhere inside an area, on its children too, seen without taking it from them. One filter serves the
// whole application however many areas are watched: a filter per area would see every event of the program once per
// area.
#include <functional>

class QWidget;

namespace PressWithin {

// Calls `pressed` at each press inside `area` for as long as the area lives.
void watch(QWidget* area, std::function<void()> pressed);

} // namespace PressWithin
