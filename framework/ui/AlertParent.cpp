#include "framework/ui/AlertParent.h"

#include <QApplication>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

bool usable(const QWidget* window)
{
    // A window the window manager does not manage, as the tray icon's, is no place for an alert: the alert would
    // stand over nothing the user looks at, leave the window in use unblocked, and not be handed the keyboard.
    return window && window->isVisible() && !window->isMinimized() && !window->windowFlags().testFlag(Qt::ToolTip) &&
           window->windowType() != Qt::Popup && !window->windowFlags().testFlag(Qt::BypassWindowManagerHint);
}

} // namespace

QWidget* alertParent(QWidget* activeWindow, const QList<QWidget*>& topLevelWindows)
{
    if (activeWindow && usable(activeWindow->window()))
        return activeWindow->window();
    for (QWidget* window : topLevelWindows) {
        if (usable(window) && window->objectName() == u"mainWindow"_s)
            return window;
    }
    for (QWidget* window : topLevelWindows) {
        if (usable(window) && window->isWindow())
            return window;
    }
    return nullptr;
}

QWidget* applicationAlertParent()
{
    return alertParent(QApplication::activeWindow(), QApplication::topLevelWidgets());
}
