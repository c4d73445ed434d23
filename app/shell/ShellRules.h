#pragma once

// Small decisions of the application shell that several windows share.
#include <QString>

namespace ShellRules {

// The application is locked while "protectApp" is on and nobody has logged in during this run.
inline bool isLocked(bool protectApp, bool isLoggedIn)
{
    return protectApp && !isLoggedIn;
}

// The main window's title names the keychain in use.
QString mainWindowTitle(bool iCloudEnabled);

} // namespace ShellRules
