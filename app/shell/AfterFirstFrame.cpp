#include "app/shell/AfterFirstFrame.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>

AfterFirstFrame::AfterFirstFrame(std::chrono::milliseconds ceiling, QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
    m_ceiling.setSingleShot(true);
    m_ceiling.setInterval(ceiling);
    connect(&m_ceiling, &QTimer::timeout, this, &AfterFirstFrame::runAll);
    QMetaObject::invokeMethod(this, &AfterFirstFrame::firstTurn, Qt::QueuedConnection);
}

AfterFirstFrame::~AfterFirstFrame()
{
    if (!m_done)
        qApp->removeEventFilter(this);
}

void AfterFirstFrame::run(std::function<void()> job)
{
    if (m_done)
        job();
    else
        m_jobs.push_back(std::move(job));
}

bool AfterFirstFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Queued, so the whole window paints and reaches the screen before any of the work starts.
    if (!m_painted && event->type() == QEvent::Paint && watched->isWidgetType()) {
        m_painted = true;
        QMetaObject::invokeMethod(this, &AfterFirstFrame::runAll, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void AfterFirstFrame::firstTurn()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    const bool waiting = std::any_of(windows.cbegin(), windows.cend(), [](const QWidget* window) {
        return window->isVisible() && !window->isMinimized();
    });
    // Counted from here, not from the start-up's own work, which a busy machine may stretch.
    if (!waiting)
        runAll();
    else if (!m_painted)
        m_ceiling.start();
}

void AfterFirstFrame::runAll()
{
    if (m_done)
        return;
    m_done = true;
    qApp->removeEventFilter(this);
    m_ceiling.stop();
    // Jobs queued by a job run at once, inside it.
    const std::vector<std::function<void()>> jobs = std::exchange(m_jobs, {});
    for (const auto& job : jobs)
        job();
}
