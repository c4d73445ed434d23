#include "framework/ui/WindowCentring.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

constexpr char centredProperty[] = "orvaneCentred";

// Waits for the first expose of a window that is up, which comes once the window manager has placed it.
class ExposeWatch : public QObject
{
public:
    ExposeWatch(QWindow* window, QObject* context, std::function<void()> show)
        : QObject(window), m_context(context), m_show(std::move(show))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWindow*>(parent());
        if (watched == window && event->type() == QEvent::Expose && window->isExposed()) {
            window->removeEventFilter(this);
            deleteLater();
            if (m_context)
                QMetaObject::invokeMethod(m_context, m_show, Qt::QueuedConnection);
        }
        return false;
    }

private:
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
    // A window that builds its page as it shows has its size only once that page's layout request has run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QRect frame({0, 0}, window.size());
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
