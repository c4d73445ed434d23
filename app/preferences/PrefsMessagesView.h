#pragma once

// The "Notifications" page: this device's name in change messages, a local test banner, and whether messages
// from other devices show at all. The core library learns a changed name when the page goes.
#include "app/preferences/PrefsContent.h"

struct PreferencesEnvironment;
class PrefsInputField;

class PrefsMessagesView : public PrefsContent
{
    Q_OBJECT

public:
    explicit PrefsMessagesView(PreferencesEnvironment& env, QWidget* parent = nullptr);

    // Shows the banner of a reorder message from this device for a few seconds; nothing is sent.
    void testNotification();
    // Hands a changed name to the core library.
    void leave() override;

private:
    PreferencesEnvironment& m_env;
    PrefsInputField* m_name;
};
