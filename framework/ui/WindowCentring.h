#pragma once

// Windows such as Preferences and About open in the middle of the screen the pointer is on. Left to the window
// manager they land wherever it finds room, which on a crowded screen can be half off it.
#include <functional>

class QObject;
class QWidget;

namespace WindowCentring {

// Centres the window just shown, at the size its layout gives it, the first time; later calls keep the place the
// user may have moved it to.
void centreOnce(QWidget& window);

// Runs `show` once `window` is on screen, at once when it already is. A sheet opened while its window is still being
// placed is centred on where the window was before the window manager put it in place: the screen's corner. A window
// hidden or destroyed before it ever came on screen runs `show` too, which then finds the window not visible. Nothing
// runs once `context` is gone.
void whenOnScreen(QWidget& window, QObject* context, std::function<void()> show);

} // namespace WindowCentring
