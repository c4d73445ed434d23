#pragma once

// The few things the kit needs of the application's login check: whether the user is logged in, and a way to start
// the check with a reason. The preferences layer fills it from its login check; tests fill it with lambdas.
#include <QString>
#include <functional>

struct LoginCheck
{
    std::function<bool()> isLoggedIn;
    std::function<void(const QString& reason)> authenticate;
};
