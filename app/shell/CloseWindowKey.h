#pragma once

// Ctrl+W closes the Preferences and About windows, as it closes a secondary window everywhere on the desktop. It
// takes the key through the window's own shortcut, so a focused shortcut recorder still records Ctrl+W instead.
#include <functional>

class QWidget;

namespace CloseWindowKey {

// `closing` runs just before the window closes.
void attach(QWidget& window, std::function<void()> closing);

} // namespace CloseWindowKey
