#pragma once

// The "Security" page: the locks of the application and of the export.
#include "app/preferences/PrefsContent.h"

class BiometricLogin;
class PreferencesUIModel;

class PrefsSecurityView : public PrefsContent
{
    Q_OBJECT

public:
    PrefsSecurityView(PreferencesUIModel& prefs, BiometricLogin& login, QWidget* parent = nullptr);
};
