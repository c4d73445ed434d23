#pragma once

// Observable state signals only real changes; its setters share this step:
//
//     if (assignChanged(m_key, key))
//         Q_EMIT keyChanged(key);
#include <utility>

template <typename T, typename U> [[nodiscard]] bool assignChanged(T& field, U&& value)
{
    if (field == value)
        return false;
    field = std::forward<U>(value);
    return true;
}
