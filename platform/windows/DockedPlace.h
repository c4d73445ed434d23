#pragma once

// Where a window that another program holds (a tray icon in its tray host) lies on the screen, asked of the X server.
// Qt learns such a window's place only from events on the window itself: it knows nothing until the host has
// configured the window, and misses the host moving its own window.
#include <QRect>
#include <optional>

class QWindow;

namespace DockedPlace {

// The window's rectangle in screen coordinates while another window holds it; nullopt while it is a top-level
// window, before it has a native window, and off X11.
[[nodiscard]] std::optional<QRect> of(const QWindow* window);

} // namespace DockedPlace
