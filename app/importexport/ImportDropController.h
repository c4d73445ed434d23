#pragma once

// The rules of a drop target: what it accepts, its hover and failure states with the half-second red flash, and
// what happens once a drop is read (the review comes up, on the import page itself or by navigating there).
#include <QObject>
#include <QStringList>
#include <functional>

class Clock;
class ImportExportUIModel;
class QMimeData;
class SerialQueue;

class ImportDropController : public QObject
{
    Q_OBJECT

public:
    enum class DropState { idle = 0, failed = 2 };
    static constexpr double flashSeconds = 0.5;

    // `openReview` runs after a drop that left rows to review; none on the import page, where the review replaces
    // the drop area by itself.
    ImportDropController(ImportExportUIModel& model, SerialQueue& readers, Clock& clock,
                         std::function<void()> openReview = {}, QObject* parent = nullptr);

    // The local files of a drag; empty when it offers none.
    [[nodiscard]] static QStringList localFiles(const QMimeData* data);

    [[nodiscard]] bool hovering() const { return m_hovering; }
    [[nodiscard]] DropState dropState() const { return m_dropState; }
    [[nodiscard]] bool busy() const { return m_busy; }

    void setHovering(bool hovering);
    // Starts reading the files; false (and nothing happens) without any.
    bool drop(const QStringList& paths);

Q_SIGNALS:
    void hoveringChanged(bool hovering);
    void dropStateChanged(ImportDropController::DropState state);
    // Every file of the drop is handled; `review` when rows are up for review.
    void dropFinished(bool review);

private:
    void fileFailed();
    void setDropState(DropState state);

    ImportExportUIModel& m_model;
    SerialQueue& m_readers;
    Clock& m_clock;
    std::function<void()> m_openReview;
    bool m_hovering = false;
    bool m_busy = false;
    DropState m_dropState = DropState::idle;
};
