#pragma once

// A pointer that comes to rest on a control, as a user's does before reading its tooltip.
#include <QString>

class QWidget;

// The tooltip the pointer brings up, moved through the window to rest on the centre of `widget`; empty when none comes
// up. The window is told of the rest at once, with the event the desktop's rest delay would bring, handed to whatever
// lies under the pointer, so a missing tooltip fails in a moment instead of at the wait ceiling.
[[nodiscard]] QString userTooltip(QWidget* widget);
