#pragma once

// Which view the Export tab shows, and when the export locks and unlocks. Plain rules, no widgets.
class ExportGate
{
public:
    enum class View { noTokens, locked, choice };

    // Nothing to export wins over the lock.
    [[nodiscard]] static View view(bool hasTokens, bool viewIsLocked);

    // The tab comes on screen: locked while the export is protected and nobody has logged in.
    void shown(bool protectExport, bool loggedIn) { m_locked = protectExport && !loggedIn; }
    // The login state changed.
    void loginChanged(bool loggedIn) { m_locked = !loggedIn; }
    // The preference changed; true when the user must be logged out (protection switched on while logged in).
    [[nodiscard]] bool protectChanged(bool protectExport, bool loggedIn)
    {
        m_locked = protectExport;
        return protectExport && loggedIn;
    }

    [[nodiscard]] bool viewIsLocked() const { return m_locked; }

private:
    bool m_locked = true;
};

inline ExportGate::View ExportGate::view(bool hasTokens, bool viewIsLocked)
{
    if (!hasTokens)
        return View::noTokens;
    return viewIsLocked ? View::locked : View::choice;
}
