#pragma once

// Which window an alert is shown on: the active window when it is visible, else the visible main window
// (objectName "mainWindow"), else any other visible window; with none, null: the alert stands on its own. A hidden
// window, or one the window manager does not manage (the tray icon's), is never chosen, so an alert is never shown
// where nobody can answer it.
#include <QList>

class QWidget;

[[nodiscard]] QWidget* alertParent(QWidget* activeWindow, const QList<QWidget*>& topLevelWindows);
// The same choice over the application's own windows.
[[nodiscard]] QWidget* applicationAlertParent();
