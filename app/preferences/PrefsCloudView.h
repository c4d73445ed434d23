#pragma once

// The "Cloud" page: where the cloud account folder is and whether it can be used, the choice between the Cloud and
// the Local keychain, what each means, and whether a switch offers to move the tokens left behind.
#include "app/preferences/PrefsContent.h"

struct PreferencesEnvironment;
class PrefsCheckbox;
class QLabel;
class SegmentedPicker;

class PrefsCloudView : public PrefsContent
{
    Q_OBJECT

public:
    // Usable when the cloud is off, or when the account answered that it can be used.
    [[nodiscard]] static bool cloudOK(bool iCloudEnabled, bool accountUsable);

    explicit PrefsCloudView(PreferencesEnvironment& env, QWidget* parent = nullptr);

private:
    void refresh();

    PreferencesEnvironment& m_env;
    QLabel* m_warning;
    QLabel* m_state = nullptr;
    SegmentedPicker* m_picker;
    PrefsCheckbox* m_migrator;
    QWidget* m_warningFiller;
};
