#pragma once

// Windows such as Preferences and About open in the middle of the screen the pointer is on. Left to the window
// manager they land wherever it finds room, which on a crowded screen can be half off it.
class QWidget;

namespace WindowCentring {

// Centres the window just shown, at the size its layout gives it, the first time; later calls keep the place the
// user may have moved it to.
void centreOnce(QWidget& window);

} // namespace WindowCentring
