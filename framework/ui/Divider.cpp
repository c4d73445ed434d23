/*
 * Two factories for QFrame lines: a sunken horizontal rule, and a plain line in either orientation
 * drawn in the palette's Mid role.
 */
#include "framework/ui/Divider.h"

QFrame* Divider::sunken(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QFrame* Divider::hairline(QWidget* parent, Qt::Orientation orientation)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}
