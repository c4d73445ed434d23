/*
 * Turns the kit's faces into QFonts. Each bundled face file is registered with the font database
 * on its first request, and its family name is kept for the rest of the run. A face whose file
 * cannot be used falls back to a system font of the matching kind. The size, and for the two sans
 * faces the weight, are set on the result either way.
 */
#include "framework/ui/Fonts.h"

#include "framework/FrameworkLog.h"
#include "framework/ui/KitResources.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

using namespace Qt::StringLiterals;

// Each face is registered when first asked for: only the light one is on the first screen.
QString registered(const QString& path)
{
    ensureKitResources();
    return Fonts::registerFontFile(path);
}

} // namespace

QString Fonts::registerFontFile(const QString& path)
{
    const int id = QFontDatabase::addApplicationFont(path);
    // A failed add gives a negative id and skips the family lookup, so both failures end in the
    // same empty list and the one warning.
    const QStringList found = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (found.isEmpty()) {
        qCWarning(lcFramework) << "font not loaded, using the system font instead:" << path;
        return {};
    }
    // A file may declare several families; the first one names the face.
    return found.first();
}

QString Fonts::loadedFamily(Face face)
{
    switch (face) {
    case Face::light: {
        // The function-local static runs registered once per face, even when it fails, so a broken
        // file warns only once and later calls get the kept empty family.
        static const QString family = registered(u":/orvane/fonts/Overpass-Light.ttf"_s);
        return family;
    }
    case Face::extraLight: {
        static const QString family = registered(u":/orvane/fonts/Overpass-ExtraLight.ttf"_s);
        return family;
    }
    case Face::mono: {
        static const QString family = registered(u":/orvane/fonts/OverpassMono-Regular.ttf"_s);
        return family;
    }
    }
    // Reached only for a value outside the three enumerators.
    return {};
}

QFont Fonts::font(Face face, qreal pointSize)
{
    const QString family = loadedFamily(face);
    QFont result;
    if (face == Face::mono) {
        result = family.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont(family);
        result.setStyleHint(QFont::Monospace);
    } else {
        result = family.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont) : QFont(family);
        // The weight is set on the fallback too, so a failed light face still gives the system
        // font at Light weight.
        result.setWeight(face == Face::light ? QFont::Light : QFont::ExtraLight);
    }
    result.setPointSizeF(pointSize);
    return result;
}

QFont Fonts::light(qreal pointSize)
{
    return font(Face::light, pointSize);
}

QFont Fonts::extraLight(qreal pointSize)
{
    return font(Face::extraLight, pointSize);
}

QFont Fonts::mono(qreal pointSize)
{
    return font(Face::mono, pointSize);
}

QFont Fonts::system(qreal pointSize, QFont::Weight weight)
{
    QFont result = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    result.setPointSizeF(pointSize);
    result.setWeight(weight);
    return result;
}
