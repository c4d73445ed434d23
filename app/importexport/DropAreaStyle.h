#pragma once

// The colours of a drop target's states: the accent while a drag hovers, a red flash after a failed file.
#include "app/importexport/ImportDropController.h"

#include <QColor>
#include <QPalette>

namespace DropAreaStyle {

[[nodiscard]] QColor background(bool hovering, ImportDropController::DropState state, const QPalette& palette);

} // namespace DropAreaStyle
