#pragma once

// The device-owner check: does the person at the keyboard know the password of the user who runs Orvane.
#include <QByteArray>
#include <QString>

enum class AuthResult {
    success,
    failed,      // wrong password, locked out, or the account may not log in
    unavailable, // the check cannot run at all (no service, broken configuration)
};

class Authenticator
{
public:
    virtual ~Authenticator() = default;

    // Whether the check can run at all; cheap, and safe on the GUI thread.
    [[nodiscard]] virtual bool canAuthenticate() = 0;
    // Blocks until the check ends, so call it off the GUI thread. Overwrites `password` with zeros before it
    // returns, whatever the result.
    virtual AuthResult authenticate(QByteArray& password) = 0;
    // Why the check could not run, in the system's words, once canAuthenticate() said no or authenticate() answered
    // unavailable; empty when nothing more is known. Read it right after that call, on the same thread.
    [[nodiscard]] virtual QString problem() const { return {}; }
};
