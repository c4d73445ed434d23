#include "framework/ui/WindowCentring.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

constexpr char centredProperty[] = "orvaneCentred";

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
