#pragma once

// Folder helpers; which folders a device uses is given to each store when it is built (see DeviceEnvironment).
#include <QString>

namespace Folders {

// Creates the folder (and parents) when missing, owner-only; an existing folder is left as it is.
bool ensurePrivateDir(const QString& path);

} // namespace Folders
