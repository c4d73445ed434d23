#pragma once

// The About window's installation-id line: the first click only arms it, the second copies, and so on; the state
// lives as long as the window, so it survives closing and reopening.
class InstallationIdClicks
{
public:
    static constexpr double initialOpacity = 0.16;
    static constexpr double restingOpacity = 0.2;

    // True when this click copies the id.
    bool click();
    [[nodiscard]] int clicked() const { return m_clicked; }
    // The opacity of the line's gray background.
    [[nodiscard]] double backgroundOpacity() const { return m_opacity; }

private:
    int m_clicked = 0;
    double m_opacity = initialOpacity;
};
