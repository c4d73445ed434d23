#pragma once

// What a failing case prints: a QString as its text, a table row and an enum value as their names, instead of their
// bytes. The test support library includes this header into every file that links it, so each instantiation of
// gtest's printer picks the same function and no row or enum needs an include to name itself.
#include <QString>
#include <array>
#include <cstddef>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

// Quoted and escaped as gtest shows a std::string. QString lives in the global namespace, where gtest looks for it.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << ::testing::PrintToString(text.toStdString());
}

namespace rowName {

inline void printText(const char* name, std::ostream* os)
{
    *os << name;
}

inline void printText(std::string_view name, std::ostream* os)
{
    *os << name;
}

inline void printText(const QString& name, std::ostream* os)
{
    *os << name.toStdString();
}

template <typename Row> void print(const Row& row, std::ostream* os)
{
    if constexpr (requires { row.name(); })
        printText(row.name(), os);
    else
        printText(row.name, os);
}

} // namespace rowName

// Inside a table row's struct, which keeps its name in a `name` member of any text type, or makes it in `name()`:
// gtest finds this printer through the row.
#define ORVANE_ROW_NAME(Row)                                                                                           \
    friend void PrintTo(const Row& row, std::ostream* os)                                                              \
    {                                                                                                                  \
        ::rowName::print(row, os);                                                                                     \
    }

namespace enumName {

// The `index`th of the names in `names`, the table's list as the preprocessor spelt it ("a, b, c").
inline std::string_view nth(std::string_view names, std::size_t index)
{
    for (; index > 0; --index) {
        const std::size_t comma = names.find(',');
        if (comma == std::string_view::npos)
            return {};
        names.remove_prefix(comma + 1);
    }
    names = names.substr(0, names.find(','));
    while (!names.empty() && names.front() == ' ')
        names.remove_prefix(1);
    while (!names.empty() && names.back() == ' ')
        names.remove_suffix(1);
    return names;
}

template <typename Enum, std::size_t count>
std::string find(Enum value, const std::array<Enum, count>& values, std::string_view names, std::string_view type)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (values[i] == value)
            return std::string(nth(names, i));
    }
    // A value the table leaves out still shows, by its number.
    return std::string(type) + '(' + std::to_string(static_cast<std::underlying_type_t<Enum>>(value)) + ')';
}

// The name the table beside `value`'s enum gives it: for a parameterised case's name.
template <typename Enum> std::string of(Enum value)
{
    return orvaneEnumName(value);
}

} // namespace enumName

// After an enum, in its namespace (the global one for an enum of a class), with its values by their bare names in
// any order: gtest prints a value by its name, and ::enumName::of(value) names it. A misspelt name fails the build.
#define ORVANE_ENUM_NAMES(Enum, ...)                                                                                   \
    inline std::string orvaneEnumName(Enum value)                                                                      \
    {                                                                                                                  \
        static constexpr auto values = [] {                                                                            \
            using enum Enum;                                                                                           \
            return std::array{__VA_ARGS__};                                                                            \
        }();                                                                                                           \
        return ::enumName::find(value, values, #__VA_ARGS__, #Enum);                                                   \
    }                                                                                                                  \
    inline void PrintTo(Enum value, std::ostream* os)                                                                  \
    {                                                                                                                  \
        *os << orvaneEnumName(value);                                                                                  \
    }
