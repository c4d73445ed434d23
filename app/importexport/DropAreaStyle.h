#pragma once

// The colours of a drop target's states: the accent while a drag hovers, a red flash after a failed file.
#include "app/importexport/ImportDropController.h"
#include "framework/ui/Palette.h"

#include <QColor>

namespace DropAreaStyle {

[[nodiscard]] QColor background(bool hovering, ImportDropController::DropState state, Theme theme);

} // namespace DropAreaStyle
