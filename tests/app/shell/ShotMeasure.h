#pragma once

// Measures on screenshots: the colour an area mostly shows, and how strongly the rest of it stands out from that.
#include "framework/ui/Palette.h"

#include <QHash>
#include <QImage>
#include <QRect>
#include <algorithm>

// The colour most pixels of `area` show: the backdrop of whatever is drawn there.
inline QRgb dominantColour(const QImage& shot, const QRect& area)
{
    QHash<QRgb, int> counts;
    const QRect inside = area & shot.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[shot.pixel(x, y)];
    QRgb dominant = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            dominant = it.key();
        }
    }
    return dominant;
}

// The highest contrast of a pixel of `area` with `backdrop`, from 1 (nothing drawn) to 21.
inline double strongestContrast(const QImage& shot, const QRect& area, QRgb backdrop)
{
    double best = 1;
    const QRect inside = area & shot.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            best = std::max(best, Palette::contrast(QColor(shot.pixel(x, y)), QColor(backdrop)));
    return best;
}

// The contrast of what is drawn in `area` (text, a symbol) with the colour most of that area shows.
inline double drawnContrast(const QImage& shot, const QRect& area)
{
    return strongestContrast(shot, area, dominantColour(shot, area));
}
