#pragma once

// Stands in for the device owner's login: takes the password "right", counts the checks.
#include "platform/auth/Authenticator.h"
#include "platform/secrets/SecretBytes.h"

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
        SecretBytes::wipe(password);
        return result;
    }
};
