#pragma once

// The "Token" page: copy behaviour, how a code's digits are grouped and the active token's colour.
#include "app/preferences/PrefsContent.h"

class PreferencesUIModel;

class PrefsTokenView : public PrefsContent
{
    Q_OBJECT

public:
    // The digit groupings on offer, as stored.
    static constexpr int groupings[] = {2, 3};

    explicit PrefsTokenView(PreferencesUIModel& prefs, QWidget* parent = nullptr);
};
