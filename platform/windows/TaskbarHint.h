#pragma once

// Keeps a window out of the desktop's taskbar (the EWMH skip-taskbar state) on X11. Wayland offers clients no such
// hint, so there `supported()` is false and the hint changes nothing.
class QWindow;

namespace TaskbarHint {

[[nodiscard]] bool supported();
// Sets the state on a hidden window, so it maps with it; asks the window manager for a shown one.
void apply(QWindow* window, bool skip);
// Whether the window carries the skip-taskbar state now.
[[nodiscard]] bool isSkipping(QWindow* window);

} // namespace TaskbarHint
