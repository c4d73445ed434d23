#pragma once

// The two locks as the security page changes them: on at once, off only once the device owner has logged in, so
// nobody passing an unlocked screen can switch them off unnoticed. A refused or cancelled login leaves the lock on.
#include <QString>

class BiometricLogin;
class PreferencesUIModel;

class LockSwitch
{
public:
    enum class Lock { app, exportFunction };

    // The reason the login prompt shows.
    [[nodiscard]] static QString reason(Lock lock);
    [[nodiscard]] static bool isOn(const PreferencesUIModel& prefs, Lock lock);
    // Asks for the login first when `on` is false and the lock is on; the change then follows the login.
    static void request(PreferencesUIModel& prefs, BiometricLogin& login, Lock lock, bool on);

private:
    static void write(PreferencesUIModel& prefs, Lock lock, bool on);
};
