#pragma once

// Start-up work that nothing on screen needs waits until the first window has painted, so it never holds the first
// frame back. When no window is on screen at the first turn of the event loop (a start to the tray), the work runs
// then; a window that is never exposed (mapped on another desktop) holds it for `ceiling` after that turn at most.
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <vector>

class AfterFirstFrame : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AfterFirstFrame)

public:
    explicit AfterFirstFrame(std::chrono::milliseconds ceiling = std::chrono::seconds(5), QObject* parent = nullptr);
    ~AfterFirstFrame() override;

    // Queues `job` until the first frame is up; once it is, runs `job` at once.
    void run(std::function<void()> job);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void firstTurn();
    void runAll();

    std::vector<std::function<void()>> m_jobs;
    QTimer m_ceiling;
    bool m_painted = false;
    bool m_done = false;
};
