#pragma once

// When the pointer leaving the drop-down closes it: not within 0.3 s of opening (the pointer is still on its way
// from the tray icon), not after 300 s without re-entry, and never for a Leave that the drop-down's own context
// menu or dialog causes. How long is elapsed time: the clock set either way while the pointer hovers moves neither
// bound.
#include "platform/dispatch/Clock.h"

#include <optional>

class HoverCloseRule
{
public:
    static constexpr double minimumOpen = 0.3;
    static constexpr double maximumAge = 300.0;

    explicit HoverCloseRule(const Clock& clock) : m_clock(clock) {}

    void opened() { m_startHover = m_clock.elapsed(); }
    void entered();
    // True when this Leave closes the drop-down. `ownPopupOpen`: a menu or dialog of the drop-down has the pointer.
    bool left(bool ownPopupOpen);

private:
    const Clock& m_clock;
    // Since when the pointer has been counted; none once a Leave closed the drop-down, until it enters again.
    std::optional<double> m_startHover;
};
