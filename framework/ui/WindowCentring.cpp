#include "framework/ui/WindowCentring.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace {

constexpr char centredProperty[] = "orvaneCentred";

// Waits for the first expose of a window that is up, which comes once the window manager has placed it. A window
// hidden or gone before that never gets one, so either ends the wait too: what waits must not wait for ever.
class ExposeWatch : public QObject
{
public:
    ExposeWatch(QWindow* window, QObject* context, std::function<void()> show)
        : QObject(window), m_context(context), m_show(std::move(show))
    {
        window->installEventFilter(this);
    }

    ~ExposeWatch() override { fire(); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWindow*>(parent());
        const bool exposed = event->type() == QEvent::Expose && window->isExposed();
        if (watched == window && (exposed || event->type() == QEvent::Hide)) {
            window->removeEventFilter(this);
            fire();
            deleteLater();
        }
        return false;
    }

private:
    void fire()
    {
        if (m_context && m_show)
            QMetaObject::invokeMethod(m_context, std::exchange(m_show, {}), Qt::QueuedConnection);
    }

    QPointer<QObject> m_context;
    std::function<void()> m_show;
};

} // namespace

void WindowCentring::centreOnce(QWidget& window)
{
    if (window.property(centredProperty).toBool())
        return;
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    window.setProperty(centredProperty, true);
    // A window that builds its page as it shows has its size only once that page's layout requests have run, a
    // round for each level they pass up through.
    for (int round = 0; round < 4; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The frame is what must stand inside the screen; move() places it too.
    QRect frame({0, 0}, window.frameGeometry().size());
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

void WindowCentring::whenOnScreen(QWidget& window, QObject* context, std::function<void()> show)
{
    QWindow* handle = window.window()->windowHandle();
    if (!handle || handle->isExposed()) {
        show();
        return;
    }
    new ExposeWatch(handle, context, std::move(show));
}
