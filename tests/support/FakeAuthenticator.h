#pragma once

// Stands in for the device owner's login: takes the password "right", counts the checks.
#include "platform/auth/Authenticator.h"

#include <atomic>

class FakeAuthenticator final : public Authenticator
{
public:
    std::atomic<int> checks = 0;

    bool canAuthenticate() override { return true; }
    AuthResult authenticate(QByteArray& password) override
    {
        ++checks;
        const AuthResult result = password == "right" ? AuthResult::success : AuthResult::failed;
        wipe(password);
        return result;
    }
};
