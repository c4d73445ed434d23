#pragma once

// The action of that name in a window's menu bar, as a user finds it in the menus.
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

inline QAction* menuBarAction(QMainWindow* window, const QString& name)
{
    if (!window)
        return nullptr;
    for (QAction* title : window->menuBar()->actions())
        if (QMenu* menu = title->menu())
            for (QAction* action : menu->actions())
                if (action->objectName() == name)
                    return action;
    return nullptr;
}
