// A window on the given X display that asks to stay out of the taskbar before it maps, then prints its window id
// once mapped and waits to be ended.
#include "platform/windows/TaskbarHint.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QWidget window;
    window.resize(200, 100);
    window.winId();
    TaskbarHint::apply(window.windowHandle(), true);
    window.show();
    QTimer::singleShot(300, &app, [&window] {
        std::printf("%llu\n", static_cast<unsigned long long>(window.winId()));
        std::fflush(stdout);
    });
    return app.exec();
}
