#pragma once

// Where a save dialog opens and what it saves: the folder the user last saved to in this run, else their Documents
// folder, else their home, never the folder the program happened to be started from; and a name typed without the
// format's extension gets it, so that the file can be dropped back in.
#include <QString>

class SaveFolders
{
public:
    // Folders that are empty or missing are passed over.
    SaveFolders(QString documents, QString home);
    // Over the user's own folders, for views built outside the assembled program.
    [[nodiscard]] static SaveFolders& user();

    [[nodiscard]] QString startFolder() const;
    // What the dialog proposes: `defaultName` in the start folder.
    [[nodiscard]] QString proposal(const QString& defaultName) const;
    // The user chose to save to `path`; the next dialog opens in its folder.
    void saved(const QString& path);

    // `path` ending in ".extension" (in any case), adding it when missing.
    [[nodiscard]] static QString withExtension(const QString& path, const QString& extension);

private:
    QString m_documents;
    QString m_home;
    QString m_last;
};
