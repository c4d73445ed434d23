#pragma once

// What a failing case prints: a QString as its text and a table row as its name, instead of their bytes. The test
// support library includes this header into every file that links it, so each instantiation of gtest's printer picks
// the same function and no row needs an include to name itself.
#include <QString>
#include <gtest/gtest.h>
#include <ostream>
#include <string_view>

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
