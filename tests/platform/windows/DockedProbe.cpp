// A window on the given X display that another window takes in, as a tray host takes an icon: it prints where it is
// (x y w h, or "none") before it is taken, once taken, and once its host has moved, then waits to be ended.
#include "platform/windows/DockedPlace.h"
#include "platform/x11/X11Connection.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

void report(const QWindow& window)
{
    const std::optional<QRect> place = DockedPlace::of(&window);
    if (place)
        std::printf("%d %d %d %d\n", place->x(), place->y(), place->width(), place->height());
    else
        std::printf("none\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QWindow icon;
    icon.resize(22, 22);
    icon.create();
    report(icon);

    xcb_connection_t* connection = x11Connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t host = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, host, screen->root, 300, 200, 100, 30, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(connection, host);
    xcb_reparent_window(connection, static_cast<xcb_window_t>(icon.winId()), host, 10, 5);
    report(icon);

    const uint32_t moved[] = {500, 400};
    xcb_configure_window(connection, host, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, moved);
    report(icon);
    return app.exec();
}
