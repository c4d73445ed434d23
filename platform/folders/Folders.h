#pragma once

// Where a device keeps its files and where its cloud account lives.
#include <QString>
#include <optional>

namespace Folders {

// The device's configuration folder (user defaults): $ORVANE_HOME, else $XDG_CONFIG_HOME/orvane.
QString deviceConfigDir();
// The device's data folder (local keychain, device key): $ORVANE_HOME, else $XDG_DATA_HOME/orvane.
QString deviceDataDir();
// The cloud account folder: $ORVANE_CLOUD_DIR ("" or "none": no account), else $XDG_DATA_HOME/orvane/cloud.
std::optional<QString> cloudAccountDir();

// Creates the folder (and parents) when missing, owner-only; an existing folder is left as it is.
bool ensurePrivateDir(const QString& path);

} // namespace Folders
