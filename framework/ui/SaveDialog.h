#pragma once

// The save dialog of every export: it opens where SaveFolders says, gives a name typed without the format's
// extension that extension, asks before that longer name replaces a file, and remembers the folder of a save.
#include <QString>

class QWidget;
class SaveFolders;

namespace SaveDialog {

struct Request
{
    QString title;
    QString defaultName;
    QString filter;    // "JSON files (*.json)"
    QString extension; // "json"
};

// The chosen path; empty when cancelled.
[[nodiscard]] QString ask(QWidget* parent, SaveFolders& folders, const Request& request);

} // namespace SaveDialog
