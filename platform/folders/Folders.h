#pragma once

// Folder and file helpers; which folders a device uses is given to each store when it is built (see
// DeviceEnvironment). Everything Orvane keeps is private to the user: folders 0700, files 0600.
#include <QString>

namespace Folders {

// Creates the folder when missing, with every folder made on the way owner-only; an existing folder open to others
// is tightened (and the log says so). False when the folder cannot be had.
bool ensurePrivateDir(const QString& path);
// Tightens an existing file or folder open to others to 0600 / 0700 (and the log says so). True when it is private
// afterwards or does not exist; a symbolic link is never followed.
bool makePrivate(const QString& path);
// An SQLite database: the file made owner-only before SQLite creates it (its -wal and -shm then take its mode), and
// the three tightened when an older run left them open. False when the file cannot be made.
bool ensurePrivateDatabase(const QString& path);

} // namespace Folders
