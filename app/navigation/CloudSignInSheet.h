#pragma once

// The sheet shown while the cloud keychain is chosen but the cloud account cannot be used: how to set up the
// account folder, or carry on with the local keychain. Only those two actions, or quitting, take it away.
#include "app/navigation/RequiredSheet.h"

class NavigationHost;

class CloudSignInSheet : public RequiredSheet
{
    Q_OBJECT

public:
    CloudSignInSheet(NavigationHost& host, QWidget* parent = nullptr);

    // The instructions for the account folder at `folder`.
    [[nodiscard]] static QString setupText(const QString& folder);

Q_SIGNALS:
    // Either action ends the sheet; the router lowers its flag.
    void closeRequested();

private:
    void quitToSetUp();
    void useLocalKeychain();

    NavigationHost& m_host;
};
