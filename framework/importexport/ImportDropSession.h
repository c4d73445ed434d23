#pragma once

// One drop of files: each file is read on the import model's reader thread, one at a time, and handed to the
// matching reader; when every file is handled the review lists are built on the main thread and the session
// finishes, exactly once, whatever failed on the way.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class ImportExportUIModel;
class SerialQueue;

// How a dropped file is read, by its extension in any case.
enum class ImportFileKind { text, image, unsupported };
[[nodiscard]] ImportFileKind classifyImportFile(const QString& path);

class ImportDropSession
{
public:
    struct Callbacks
    {
        // A file could not be used (main thread; once per such file).
        std::function<void()> fileFailed;
        // Every file is handled; `review` is true when the model now has rows to review (main thread; once).
        std::function<void(bool review)> finished;
    };

    // Clears the model's pending import, then queues the files on `readers`.
    static void start(ImportExportUIModel& model, SerialQueue& readers, const QStringList& paths, Callbacks callbacks);
};
