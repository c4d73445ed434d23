#pragma once

// The preferences window as the running application builds it: its environment taken from the device and the
// application's windows.
#include "app/shell/AppDelegate.h"

#include <functional>

class Device;

[[nodiscard]] AppDelegate::ViewFactory preferencesViewFactory(Device& device, std::function<AppDelegate*()> delegate);
