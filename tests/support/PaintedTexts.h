#pragma once

// The texts a widget paints, read from its painting rather than from its text() or a label: what a user sees, each
// with the box it takes in the widget's own coordinates. A widget that holds one text and paints another, or paints
// past its edge, shows here.
#include <QList>
#include <QRectF>
#include <QString>

class QWidget;

struct PaintedText
{
    QString text;
    QRectF box;
};

// Everything `widget` and its visible children paint as text, in painting order; pieces of one line drawn one after
// another (a fallback font's "…") come as one.
[[nodiscard]] QList<PaintedText> paintedTexts(QWidget* widget);
