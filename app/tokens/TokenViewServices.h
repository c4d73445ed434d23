#pragma once

// Everything the token views take from their hosts: the shared models, the clock, the preference values and the
// few window and page operations that belong to the shell and the navigation. Hosts fill what they have; every
// operation left empty is simply not offered.
#include "app/tokens/TokenPreferences.h"

#include <QImage>
#include <QString>
#include <functional>
#include <optional>

class BackgroundSleep;
class Clock;
class EmptyTokenModel;
class KeyCache;
class NativeAlert;
class TokenTimer;
class TokenUIModel;

// The window a token view is shown in; the preferences and object names differ between the two.
enum class TokenPlace { mainWindow, dropDown };

struct TokenViewServices
{
    TokenUIModel* tokenUI = nullptr;
    TokenTimer* timer = nullptr;
    Clock* clock = nullptr;
    NativeAlert* alert = nullptr;
    EmptyTokenModel* form = nullptr;
    // The program's key record; the list and the forms act on the presses it announces.
    KeyCache* keyCache = nullptr;
    TokenPreferences prefs;
    // While the application is in the background with sleep wanted, the codes fade; none: they never do.
    BackgroundSleep* sleep = nullptr;

    // Whether the drop-down window is showing, and closing it.
    std::function<bool()> dropDownShown;
    std::function<void()> closeDropDown;
    // Pages and windows.
    std::function<void()> showEditPage;
    std::function<void()> showTokensPage;
    std::function<void()> openMainWindow;
    // The QR picture of an otpauth text; none when no code can be drawn.
    std::function<std::optional<QImage>(const QString& text)> makeQRImage;
    // Runs `proceed` once the user may export (after the login when exports are protected); never when refused.
    std::function<void(std::function<void()> proceed)> unlockExport;
    // Where to save a file offered under `defaultName`; empty when the user cancels.
    std::function<QString(const QString& defaultName)> askSavePath;
    // Whether new tokens go to the synchronised keychain.
    std::function<bool()> iCloudEnabled;

    [[nodiscard]] bool isDropDownShown() const { return dropDownShown && dropDownShown(); }
    // After a form saved: on the next turn (the page goes away with the navigation), empty the form and show the
    // tokens page.
    void finishForm() const;
};
