#pragma once

// The lines that part a window's blocks: a sunken rule between sections, and a flat hairline in the palette's mid
// tone along a window's edges.
//
//     layout->addWidget(Divider::sunken(this));
//     layout->addWidget(Divider::hairline(this, Qt::Vertical));
#include <QFrame>

class Divider
{
public:
    // The parent may be null when a layout adopts the line.
    [[nodiscard]] static QFrame* sunken(QWidget* parent);
    [[nodiscard]] static QFrame* hairline(QWidget* parent, Qt::Orientation orientation = Qt::Horizontal);
};
