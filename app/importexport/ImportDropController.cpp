/*
 * Turns a drag's URLs into local paths and tracks hover, busy and failure-flash state. It hands a
 * drop's paths to an ImportDropSession, which calls back for each failed file and once when the
 * drop ends. Hover and drop state change only through setters that emit when the value really
 * changes. A drop first clears the hover and stays busy until the session's finish callback, which
 * emits dropFinished and then may run openReview.
 */
#include "app/importexport/ImportDropController.h"

#include "framework/AssignChanged.h"
#include "framework/importexport/ImportDropSession.h"
#include "platform/dispatch/Clock.h"

#include <QMimeData>
#include <QPointer>
#include <QUrl>

ImportDropController::ImportDropController(ImportExportUIModel& model, SerialQueue& readers, Clock& clock,
                                           std::function<void()> openReview, QObject* parent)
    : QObject(parent), m_model(model), m_readers(readers), m_clock(clock), m_openReview(std::move(openReview))
{
}

QStringList ImportDropController::localFiles(const QMimeData* data)
{
    QStringList paths;
    // Null data or a drag without URLs gives an empty list, which callers take as a drag to
    // refuse.
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        // Non-file URLs such as web links are skipped, so one file plus one link gives a one-path
        // list.
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

void ImportDropController::setHovering(bool hovering)
{
    if (assignChanged(m_hovering, hovering))
        Q_EMIT hoveringChanged(hovering);
}

bool ImportDropController::drop(const QStringList& paths)
{
    setHovering(false);
    if (paths.isEmpty())
        return false;
    m_busy = true;
    // Both session callbacks check this QPointer, so if the controller is destroyed before they
    // run, they do nothing.
    QPointer<ImportDropController> self(this);
    ImportDropSession::start(m_model, m_readers, paths,
                             {[self] {
                                  if (self)
                                      self->fileFailed();
                              },
                              [self](bool review) {
                                  if (!self)
                                      return;
                                  self->m_busy = false;
                                  Q_EMIT self->dropFinished(review);
                                  // dropFinished is emitted before openReview runs, so listeners
                                  // see the drop end before any navigation.
                                  if (review && self->m_openReview)
                                      self->m_openReview();
                              }});
    return true;
}

void ImportDropController::fileFailed()
{
    setDropState(DropState::failed);
    // Each failure schedules its own return to idle, so the last one decides when the flash ends.
    m_clock.after(flashSeconds, this, [this] { setDropState(DropState::idle); });
}

void ImportDropController::setDropState(DropState state)
{
    if (assignChanged(m_dropState, state))
        Q_EMIT dropStateChanged(state);
}
