#pragma once

// The kit's fonts: Overpass Light and ExtraLight for headings, Overpass Mono for codes (tabular digits), bundled
// as resources. Each face falls back to the system sans (monospace for codes) when it cannot be loaded.
//
//     title->setFont(Fonts::light(20));     // "Overpass-Light" at 20 pt
//     code->setFont(Fonts::mono(24));
//
// The first call registers the faces with the application (needs a QGuiApplication); later calls reuse them.
#include <QFont>
#include <QString>

class Fonts
{
public:
    enum class Face { light, extraLight, mono };

    [[nodiscard]] static QFont light(qreal pointSize);
    [[nodiscard]] static QFont extraLight(qreal pointSize);
    [[nodiscard]] static QFont mono(qreal pointSize);
    // The system's general font at a size and weight (the "system font" of the screens).
    [[nodiscard]] static QFont system(qreal pointSize, QFont::Weight weight = QFont::Normal);
    [[nodiscard]] static QFont font(Face face, qreal pointSize);

    // The bundled family behind a face; empty when it failed to load and the fallback is in use.
    [[nodiscard]] static QString loadedFamily(Face face);
    // Registers a font file and gives its family, or empty (with a warning) when it cannot be used.
    [[nodiscard]] static QString registerFontFile(const QString& path);
};
