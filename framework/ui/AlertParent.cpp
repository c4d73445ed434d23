#include "framework/ui/AlertParent.h"

#include <QApplication>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

bool usable(const QWidget* window)
{
    return window && window->isVisible() && !window->isMinimized() && !window->windowFlags().testFlag(Qt::ToolTip) &&
           window->windowType() != Qt::Popup;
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
