/*
 * Turns a wanted lock state into a preference write, putting a login in front of the one change
 * that weakens protection; reason gives the login prompt its text.
 */
#include "app/preferences/LockSwitch.h"

#include "framework/preferences/BiometricLogin.h"
#include "framework/preferences/PreferencesUIModel.h"

#include <QCoreApplication>

QString LockSwitch::reason(Lock lock)
{
    return lock == Lock::app ? QCoreApplication::translate("LockSwitch", "turn off the lock of Orvane")
                             : QCoreApplication::translate("LockSwitch", "turn off the lock of the export");
}

bool LockSwitch::isOn(const PreferencesUIModel& prefs, Lock lock)
{
    return lock == Lock::app ? prefs.protectApp() : prefs.protectExport();
}

void LockSwitch::request(PreferencesUIModel& prefs, BiometricLogin& login, Lock lock, bool on)
{
    // Turning a lock on, or turning off one already off, writes at once without a login.
    if (on || !isOn(prefs, lock)) {
        write(prefs, lock, on);
        return;
    }
    // The model outlives every window, so the change may land after the page that asked has gone.
    login.authenticate(reason(lock), [&prefs, lock] { write(prefs, lock, false); });
}

// Exportfunction and any value other than app both write the export lock.
void LockSwitch::write(PreferencesUIModel& prefs, Lock lock, bool on)
{
    if (lock == Lock::app)
        prefs.setProtectApp(on);
    else
        prefs.setProtectExport(on);
}
