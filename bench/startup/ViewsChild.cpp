// Starts like the application's main window: the token list of the device the environment names, with its
// countdown bar; quits after the first paint.
#include "bench/support/BenchTokenViews.h"
#include "bench/support/FirstPaint.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    BenchTokenViews views;
    views.timer.start();
    new FirstPaint(&views.window);
    views.window.show();
    return app.exec();
}
