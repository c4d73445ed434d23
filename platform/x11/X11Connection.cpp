/*
 * Reaches Qt's native X11 interface, which exists only when the GUI runs on the xcb platform.
 */
#include "platform/x11/X11Connection.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

xcb_connection_t* x11Connection()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}
