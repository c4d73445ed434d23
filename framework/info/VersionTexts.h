#pragma once

// The three ways Orvane writes its version and build, one per place that shows them.
#include <QString>

namespace VersionTexts {

// The About page's header: "Version: 1.0.0 Build: (7)".
QString aboutPageSubtitle(const QString& version, const QString& build);
// The About window: "Version 1.0.0" and "build 7".
QString aboutWindowVersion(const QString& version);
QString aboutWindowBuild(const QString& build);
// The logo block: "Version 1.0.0" and "Build 7".
QString logoVersion(const QString& version);
QString logoBuild(const QString& build);

} // namespace VersionTexts
