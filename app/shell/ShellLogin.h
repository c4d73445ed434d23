#pragma once

// The device-owner login check as the shell sees it. The login model implements it; until it is wired, nobody can
// log in (only matters with "protectApp" on).
#include <QObject>

class ShellLogin : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    [[nodiscard]] virtual bool isLoggedIn() const = 0;
    virtual void authenticate(const QString& reason) = 0;

Q_SIGNALS:
    void loggedInChanged(bool loggedIn);
};

class NoLogin final : public ShellLogin
{
    Q_OBJECT

public:
    using ShellLogin::ShellLogin;
    bool isLoggedIn() const override { return false; }
    void authenticate(const QString&) override {}
};
