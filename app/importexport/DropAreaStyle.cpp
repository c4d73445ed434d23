#include "app/importexport/DropAreaStyle.h"

namespace DropAreaStyle {

QColor background(bool hovering, ImportDropController::DropState state, const QPalette& palette)
{
    if (hovering) {
        QColor accent = palette.color(QPalette::Highlight);
        accent.setAlphaF(0.8f);
        return accent;
    }
    if (state == ImportDropController::DropState::failed) {
        QColor failure(Qt::red);
        failure.setAlphaF(0.4f);
        return failure;
    }
    return Qt::transparent;
}

} // namespace DropAreaStyle
