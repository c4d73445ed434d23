#pragma once

// Where a save dialog opens and what it saves: the folder the user last saved to, also in an earlier run, else their
// Documents folder, else their home, never the folder the program happened to be started from; and a name typed
// without the format's extension gets it, so that the file can be dropped back in.
#include <QString>

class UserDefaults;

class SaveFolders
{
public:
    // Folders that are empty or missing are passed over. The folder last saved to is kept in `memory` when given,
    // else for this run only.
    SaveFolders(QString documents, QString home, UserDefaults* memory = nullptr);

    [[nodiscard]] QString startFolder() const;
    // What the dialog proposes: `defaultName` in the start folder.
    [[nodiscard]] QString proposal(const QString& defaultName) const;
    // The user chose to save to `path`; the next dialog opens in its folder.
    void saved(const QString& path);

    // `path` ending in ".extension" (in any case), adding it when missing.
    [[nodiscard]] static QString withExtension(const QString& path, const QString& extension);

private:
    [[nodiscard]] QString last() const;

    QString m_documents;
    QString m_home;
    UserDefaults* m_memory = nullptr;
    QString m_last;
};
