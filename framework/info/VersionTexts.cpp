/*
 * Builds the version and build labels for the About page, the About window and the logo block:
 * only the fixed words go through translation in the "VersionTexts" context, and the version and
 * build values are joined on untranslated.
 */
#include "framework/info/VersionTexts.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("VersionTexts", text);
}

} // namespace

namespace VersionTexts {

QString aboutPageSubtitle(const QString& version, const QString& build)
{
    return tr("Version: ") + version + tr(" Build: (") + build + u')';
}

QString aboutWindowVersion(const QString& version)
{
    return tr("Version ") + version;
}

QString aboutWindowBuild(const QString& build)
{
    return tr("build ") + build;
}

QString logoVersion(const QString& version)
{
    return tr("Version ") + version;
}

QString logoBuild(const QString& build)
{
    return tr("Build ") + build;
}

} // namespace VersionTexts
