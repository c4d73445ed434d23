#pragma once

// The sheet shown while the cloud keychain is chosen but the cloud account cannot be used: how to set up the
// account folder, or carry on with the local keychain.
#include <QDialog>

class NavigationHost;

class CloudSignInSheet : public QDialog
{
    Q_OBJECT

public:
    CloudSignInSheet(NavigationHost& host, QWidget* parent = nullptr);

    // The instructions for the account folder at `folder`.
    [[nodiscard]] static QString setupText(const QString& folder);

Q_SIGNALS:
    // Either action, or a dismissal, ends the sheet; the router lowers its flag.
    void closeRequested();

private:
    void quitToSetUp();
    void useLocalKeychain();

    NavigationHost& m_host;
};
