#pragma once

// Whether the pointer over a drop-down tile is the user pointing at it. Only a pointer that moved chooses a tile: the
// Enter that X sends when the window maps under a resting pointer, and the one Qt sends when tiles scroll under it,
// come with the place the pointer already had, and must leave the keyboard's choice alone.
#include <QPoint>
#include <optional>

class HoverSelectRule
{
public:
    // Where the pointer rests as the list comes on screen.
    void rest(QPoint pointer) { m_last = pointer; }
    // The pointer is reported at `pointer` (global) over a tile; true when it got there by moving.
    bool pointed(QPoint pointer);

private:
    std::optional<QPoint> m_last;
};
