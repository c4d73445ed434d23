#pragma once

// A device that never starts at login: removing is a success, registering fails with the reason given.
#include "platform/loginitems/LoginItem.h"

class NoLoginItem final : public LoginItem
{
public:
    explicit NoLoginItem(QString reason) : m_reason(std::move(reason)) {}

    std::optional<QString> setEnabled(bool enabled) override
    {
        return enabled ? std::optional(m_reason) : std::nullopt;
    }
    [[nodiscard]] bool isEnabled() const override { return false; }

private:
    QString m_reason;
};
