#include "platform/folders/SaveFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

bool isFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

SaveFolders::SaveFolders(QString documents, QString home) : m_documents(std::move(documents)), m_home(std::move(home))
{
}

SaveFolders& SaveFolders::user()
{
    static SaveFolders folders(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath());
    return folders;
}

QString SaveFolders::startFolder() const
{
    for (const QString& folder : {m_last, m_documents, m_home}) {
        if (isFolder(folder))
            return folder;
    }
    return QDir::homePath();
}

QString SaveFolders::proposal(const QString& defaultName) const
{
    return QDir(startFolder()).filePath(defaultName);
}

void SaveFolders::saved(const QString& path)
{
    if (!path.isEmpty())
        m_last = QFileInfo(path).absolutePath();
}

QString SaveFolders::withExtension(const QString& path, const QString& extension)
{
    const QString ending = u'.' + extension;
    if (path.isEmpty() || path.endsWith(u'/') || path.endsWith(ending, Qt::CaseInsensitive))
        return path;
    return path + ending;
}
