#pragma once

// The shared objects the windows hand down to their content; built once at start-up by the application.
class BiometricLogin;
class Clock;
class Globals;
class KeyCache;
class KeyboardEvent;
class NotificationSheet;
class PreferencesUIModel;
class ShellNavigator;
class TokenTimer;
class TokenUIModel;
class UserDefaults;
class iCloudConnector;

struct AppContext
{
    Clock& clock;
    UserDefaults& defaults;
    TokenUIModel& tokens;
    TokenTimer& timer;
    KeyCache& keyCache;
    KeyboardEvent& keyboard;
    Globals& globals;
    NotificationSheet& notificationSheet;
    iCloudConnector& connector;
    PreferencesUIModel& prefs;
    BiometricLogin& login;
    ShellNavigator& navigator;
};
