#pragma once

// The texts a widget paints, read from its painting rather than from its text() or a label: what a user sees, each
// with the box it takes in the widget's own coordinates. A widget that holds one text and paints another, or paints
// past its edge, shows here.
#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

class QWidget;

struct PaintedText
{
    QString text;
    QRectF box;
    // The colour the text was painted in, the painter's opacity taken into its alpha, and its font.
    QColor colour;
    QFont font;
    // The part of the box the painter's clip let through: empty where the text was painted and clipped away, as a
    // line edit paints its selected words twice, once in each colour, each clipped to where it shows.
    QRectF shown;
};

// Everything `widget` and its visible children paint as text, in painting order; pieces of one line drawn one after
// another (a fallback font's "…") come as one.
[[nodiscard]] QList<PaintedText> paintedTexts(QWidget* widget);
