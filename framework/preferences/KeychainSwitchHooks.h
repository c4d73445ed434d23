#pragma once

// What a switch between the cloud and the local keychain sets in motion outside the settings. Each member may be
// empty; an empty question answers false.
#include <functional>

struct KeychainSwitchHooks
{
    // The core library's flag that picks the keychain for every later list, save and change message.
    std::function<void(bool iCloudEnabled)> setCoreICloudEnabled;
    // Reloads the shared token list from the keychain now selected.
    std::function<void()> reloadTokens;
    // Marks the cloud set-up as not done, so it runs again.
    std::function<void()> resetCloudSetup;
    // Shows the start-up page in the main window, which runs the cloud set-up.
    std::function<void()> showLoadingPage;
    // Whether the keychain left behind still holds tokens worth moving.
    std::function<bool()> hasLocalTokens;
    std::function<bool()> hasCloudTokens;
};
