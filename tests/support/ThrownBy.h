#pragma once

// The list's error a call throws, if any.
#include "core/common/AppErrors.h"

#include <optional>

template <typename F> std::optional<OTPError> thrownBy(F&& f)
{
    try {
        f();
    } catch (OTPError error) {
        return error;
    }
    return std::nullopt;
}
