#pragma once

// The "Application" page: start-up, the Toolbar Window's look and the global shortcut.
#include "app/preferences/PrefsContent.h"

struct PreferencesEnvironment;

class PrefsGeneralView : public PrefsContent
{
    Q_OBJECT

public:
    explicit PrefsGeneralView(PreferencesEnvironment& env, QWidget* parent = nullptr);
};
