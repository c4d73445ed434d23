#pragma once

// Starting a program when the user logs in: registered, removed, and the state the system really holds.
#include <QString>
#include <optional>

class LoginItem
{
public:
    virtual ~LoginItem() = default;

    // Registers (true) or removes (false) the item. None on success, else why it failed (a path, a system error).
    virtual std::optional<QString> setEnabled(bool enabled) = 0;
    // Read back from the system each time: whether a login would start the item now.
    [[nodiscard]] virtual bool isEnabled() const = 0;
};
