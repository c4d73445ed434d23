/*
 * Sends each dropped file, by its extension, to the import model's JSON, QR-image or refusal path,
 * one at a time on a serial reader queue. A last queued task then hops to the main queue to build
 * the review lists and report whether anything is left to review. The model is watched through a
 * QPointer, so a task that runs after the model is gone does nothing with it. Both callbacks are
 * shared by all tasks and are called only from the main queue.
 */
#include "framework/importexport/ImportDropSession.h"

#include "core/common/AppErrors.h"
#include "framework/FrameworkLog.h"
#include "framework/importexport/DroppedFile.h"
#include "framework/importexport/ImportExportUIModel.h"
#include "framework/importexport/QRCodeReader.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/SerialQueue.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ImportDropSession", text);
}

const QString migrationPrefix = QStringLiteral("otpauth-migration://offline");

} // namespace

ImportFileKind classifyImportFile(const QString& path)
{
    // Only the last suffix counts, in lower case: "Codes.JSON" is text, while "codes.json.bak" is
    // unsupported.
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == u"json" || extension == u"txt")
        return ImportFileKind::text;
    if (extension == u"png" || extension == u"jpg" || extension == u"jpeg" || extension == u"gif")
        return ImportFileKind::image;
    return ImportFileKind::unsupported;
}

void ImportDropSession::start(ImportExportUIModel& model, SerialQueue& readers, const QStringList& paths,
                              Callbacks callbacks)
{
    // Emptied before anything is queued, so proposals and refusals from an earlier import don't
    // mix with this drop's.
    model.clearImport();
    QPointer<ImportExportUIModel> guard(&model);
    // A single copy on the heap, reached from every reader task and from the final task.
    const auto shared = std::make_shared<Callbacks>(std::move(callbacks));
    // Called on the reader thread; fileFailed itself runs later on the main queue.
    const auto failed = [shared] {
        MainQueue::async([shared] {
            if (shared->fileFailed)
                shared->fileFailed();
        });
    };

    for (const QString& path : paths) {
        readers.async([guard, path, failed] {
            // If the model was destroyed after queuing, the file is skipped, and fileFailed is not
            // called for it.
            if (!guard)
                return;
            ImportExportUIModel& target = *guard;
            const QString name = QFileInfo(path).fileName();
            switch (classifyImportFile(path)) {
            case ImportFileKind::unsupported:
                target.refuseFile(name, tr("Only JSON, text and PNG, JPEG or GIF images can be imported."));
                failed();
                return;
            case ImportFileKind::text: {
                const DroppedText document = DroppedFile::readText(path);
                if (!document.text) {
                    qCWarning(lcFramework) << "dropped text file not read";
                    target.refuseFile(name, document.refusal);
                    failed();
                    return;
                }
                (void)target.importJSON(*document.text, name);
                return;
            }
            case ImportFileKind::image: {
                const QRScan scan = QRCodeReader::readFile(path);
                // If no code is found, the reader's own message is shown. If a code is found but
                // its text does not begin with "otpauth", a fixed reason is shown instead.
                if (!scan.found() || !scan.text.startsWith(u"otpauth")) {
                    target.refuseFile(name, scan.found() ? tr("The QR code holds no otpauth token.") : scan.message);
                    failed();
                    return;
                }
                // Trimmed only for this test; importMigration and importURI trim again before they
                // parse.
                if (scan.text.trimmed().startsWith(migrationPrefix))
                    (void)target.importMigration(scan.text, name);
                else
                    (void)target.importURI(scan.text, name);
                return;
            }
            }
        });
    }
    // The queue is serial, so this runs after every file above, failed or not.
    readers.async([guard, shared] {
        MainQueue::async([guard, shared] {
            bool review = false;
            if (guard) {
                // With nothing proposed and nothing refused, the lists are not built, and review
                // stays false.
                if (!guard->proposedImportList().isEmpty() || guard->hasPendingRefusals()) {
                    guard->buildImportLists();
                    // The review opens only when rows exist. If buildImportLists finds none, it
                    // raises its own importNoTokens alert.
                    review = guard->totalRows() > 0;
                } else {
                    qCInfo(lcFramework) << "nothing to import";
                }
            }
            if (shared->finished)
                shared->finished(review);
        });
    });
}
