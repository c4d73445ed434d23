#pragma once

// When the pointer leaving the drop-down closes it: not within 0.3 s of opening (the pointer is still on its way
// from the tray icon), not after 300 s without re-entry, and never for a Leave that the drop-down's own context
// menu or dialog causes. Times are elapsed time (Clock::elapsed()): setting the clock moves neither bound.
#include <optional>

class HoverCloseRule
{
public:
    static constexpr double minimumOpen = 0.3;
    static constexpr double maximumAge = 300.0;

    void opened(double now) { m_startHover = now; }
    void entered(double now);
    // True when this Leave closes the drop-down. `ownPopupOpen`: a menu or dialog of the drop-down has the pointer.
    bool left(double now, bool ownPopupOpen);

    // Since when the pointer has been counted; none once a Leave closed the drop-down, until it enters again.
    [[nodiscard]] std::optional<double> startHover() const { return m_startHover; }

private:
    std::optional<double> m_startHover;
};
