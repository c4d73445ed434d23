#pragma once

// Presses an alert's button of one type as a presenter would: the alert is put away first, then the action runs.
#include "core/common/NativeAlert.h"

inline bool pressAlertButton(NativeAlert& alert, NativeAlert::Button::buttonType type)
{
    for (const NativeAlert::AlertButton& button : alert.alert().buttons) {
        if (button.type != type)
            continue;
        const auto action = button.action;
        alert.reset();
        if (action)
            action();
        return true;
    }
    return false;
}
