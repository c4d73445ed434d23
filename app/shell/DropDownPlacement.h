#pragma once

// Where the drop-down window goes: under (or above) the tray icon on the screen that holds it, else at the top-right
// of the screen under the pointer; always wholly inside that screen's free area.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace DropDownPlacement {

struct Screen
{
    QRect geometry;
    QRect available; // without panels
};

// `anchor`: the tray icon's geometry when the tray reports one.
QPoint origin(const std::optional<QRect>& anchor, QPoint cursor, const QList<Screen>& screens, QSize size);

// The screen a point lies on, else the nearest one; -1 without screens.
int screenIndexAt(QPoint point, const QList<Screen>& screens);

} // namespace DropDownPlacement
