#pragma once

// Lookups in the kit's constant tables whose entries carry a `name` (the colours, the symbols).
#include <QStringList>
#include <QStringView>

namespace NamedTable {

// The entry called `name`, or null.
template <typename Table>
[[nodiscard]] auto find(const Table& table, QStringView name) -> const typename Table::value_type*
{
    for (const auto& entry : table) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

// Every name, in table order.
template <typename Table> [[nodiscard]] QStringList names(const Table& table)
{
    QStringList result;
    for (const auto& entry : table)
        result << entry.name.toString();
    return result;
}

} // namespace NamedTable
