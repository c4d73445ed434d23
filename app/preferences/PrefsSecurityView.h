#pragma once

// The "Security" page: the locks of the application and of the export, and a word when the desktop keyring was not
// used in this run.
#include "app/preferences/PrefsContent.h"

class BiometricLogin;
class PreferencesUIModel;

class PrefsSecurityView : public PrefsContent
{
    Q_OBJECT

public:
    // `keyringRefused`: the desktop keyring refused or did not answer in this run, so keys stay in their files.
    PrefsSecurityView(PreferencesUIModel& prefs, BiometricLogin& login, bool keyringRefused = false,
                      QWidget* parent = nullptr);
};
