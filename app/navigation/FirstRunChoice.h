#pragma once

// The first-run sheet's rules: the keychain chosen applies at once; "Get Started" records that the first run is
// over before it closes the sheet, so the sidebar's next decision sees it.
#include <optional>

class NavigationHost;
class SheetSelector;
class UserDefaults;

class FirstRunChoice
{
public:
    FirstRunChoice(NavigationHost& host, UserDefaults& defaults, SheetSelector& sheets);

    // True: the cloud keychain; false: the local one; none before the sheet has appeared.
    [[nodiscard]] std::optional<bool> iCloudKeychain() const { return m_iCloudKeychain; }

    // Shows the keychain in use as chosen, which applies it once; the local one where no cloud account can be used.
    void appear();
    // A click on a row; choosing the row already chosen does nothing.
    void choose(bool iCloud);
    void getStarted();

private:
    NavigationHost& m_host;
    UserDefaults& m_defaults;
    SheetSelector& m_sheets;
    std::optional<bool> m_iCloudKeychain;
};
