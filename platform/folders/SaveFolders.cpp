/*
 * The start folder is the last saved-to folder, then documents, then home, each taken only if it
 * names an existing folder, then Qt's home path. With a defaults store, the last folder is read
 * from it on every call.
 */
#include "platform/folders/SaveFolders.h"

#include "platform/defaults/UserDefaults.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString lastFolderKey = QStringLiteral("lastSaveFolder");

bool isFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

SaveFolders::SaveFolders(QString documents, QString home, UserDefaults* memory)
    : m_documents(std::move(documents)), m_home(std::move(home)), m_memory(memory)
{
}

QString SaveFolders::startFolder() const
{
    for (const QString& folder : {last(), m_documents, m_home}) {
        if (isFolder(folder))
            return folder;
    }
    return QDir::homePath();
}

QString SaveFolders::proposal(const QString& defaultName) const
{
    return QDir(startFolder()).filePath(defaultName);
}

QString SaveFolders::last() const
{
    return m_memory ? m_memory->string(lastFolderKey) : m_last;
}

void SaveFolders::saved(const QString& path)
{
    if (path.isEmpty())
        return;
    // Keeps the file's folder: "/data/out/report.csv" gives "/data/out"; a relative path is
    // resolved against the working folder.
    m_last = QFileInfo(path).absolutePath();
    // A failed write is logged by the store, which keeps the value for this run all the same.
    if (m_memory)
        m_memory->set(lastFolderKey, m_last);
}

QString SaveFolders::withExtension(const QString& path, const QString& extension)
{
    const QString ending = u'.' + extension;
    // ("notes", "txt") gives "notes.txt"; "notes.TXT" and a path ending in '/' come back
    // unchanged.
    if (path.isEmpty() || path.endsWith(u'/') || path.endsWith(ending, Qt::CaseInsensitive))
        return path;
    return path + ending;
}
