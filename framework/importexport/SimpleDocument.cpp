/*
 * Reads and writes the exporter's text documents and writes private files. `read` accepts only a
 * readable, non-empty file that is valid UTF-8. `write` encodes the text as UTF-8 and passes it to
 * `writePrivateFile`. That function writes through `QSaveFile` with mode 0600 set before any data
 * and returns a reason only on failure. `wipe` overwrites the text in memory before releasing it.
 */
#include "framework/importexport/SimpleDocument.h"

#include "core/common/StringExt.h"
#include "framework/FrameworkLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

std::optional<SimpleDocument> SimpleDocument::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // An empty file yields none, just like an unreadable one.
    if (bytes.isEmpty())
        return std::nullopt;
    auto text = StringExt::utf8Text(bytes);
    if (!text)
        return std::nullopt;
    return SimpleDocument{*text};
}

std::optional<QString> SimpleDocument::write(const QString& path) const
{
    return writePrivateFile(path, message.toUtf8());
}

void SimpleDocument::wipe()
{
    // The characters are overwritten in the current buffer first; `clear` and `squeeze` then give
    // that buffer up.
    message.fill(QChar(u'\0'));
    message.clear();
    message.squeeze();
}

std::optional<QString> writePrivateFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // The permissions go on the temporary file before any byte does, and the rename keeps them.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(bytes) != bytes.size() || !file.commit()) {
        const QString reason = file.errorString();
        // Nothing was committed, so `cancelWriting` drops the temporary file and any existing file
        // at `path` is left as it was.
        file.cancelWriting();
        qCWarning(lcFramework) << "export not written:" << reason;
        // A generic reason stands in when Qt gives no error text, so a failure never returns an
        // empty reason.
        return reason.isEmpty() ? QCoreApplication::translate("SimpleDocument", "The file could not be written.")
                                : reason;
    }
    return std::nullopt;
}
