#pragma once

// Reordering helpers for any list with equality (QList, std::vector).
#include <QtGlobal>
#include <algorithm>
#include <iterator>

namespace ArrayExt {

// Moves the element at `from` so that it ends at `to`; neighbours swap. Nothing happens when `to` is past the end.
template <typename List> void moveFrom(List& list, qsizetype from, qsizetype to)
{
    const auto count = qsizetype(std::size(list));
    if (from == to || to >= count)
        return;
    if (from - to == 1 || to - from == 1) {
        std::swap(list[from], list[to]);
        return;
    }
    auto element = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(element));
}

// Moves the first element equal to `element`; nothing happens when there is none.
template <typename List, typename T> void moveElement(List& list, const T& element, qsizetype to)
{
    const auto it = std::find(list.begin(), list.end(), element);
    if (it != list.end())
        moveFrom(list, qsizetype(std::distance(list.begin(), it)), to);
}

template <typename List, typename T> void moveToFront(List& list, const T& element)
{
    moveElement(list, element, 0);
}

} // namespace ArrayExt
