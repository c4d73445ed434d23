#pragma once

// The "Energy Saving" page: the countdown bars and what stops while Orvane is in the background.
#include "app/preferences/PrefsContent.h"

class PreferencesUIModel;

class PrefsEnergyView : public PrefsContent
{
    Q_OBJECT

public:
    explicit PrefsEnergyView(PreferencesUIModel& prefs, QWidget* parent = nullptr);
};
