#pragma once

// Drops as a user does: dragged over the control's centre and let go there, delivered as the window delivers them, to
// the widget under the point or the nearest one around it that takes drops.
#include <QMimeData>

class QWidget;

// Whether the drop was taken.
[[nodiscard]] bool userDrop(QWidget* control, const QMimeData& data);
