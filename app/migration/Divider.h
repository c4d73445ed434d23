#pragma once

// The thin horizontal line that separates the blocks of the migration page and the conversion sheet.
#include <QFrame>

[[nodiscard]] inline QFrame* makeDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}
