#pragma once

// Work handed to the main thread's event loop.
#include <functional>

namespace MainQueue {

// Runs `work` on the main thread at its next turn of the event loop.
void async(std::function<void()> work);
// Runs `work` on the main thread `seconds` from now by the system clock.
void after(double seconds, std::function<void()> work);

} // namespace MainQueue
