#pragma once

// The kinds of release-note line and the symbol each is drawn with.
#include <QString>

enum class loglineType { entry, bug, feature, request };

QString loglineSymbol(loglineType type);
