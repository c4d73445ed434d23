// The token views over the profile given, left alone for a while: "hidden" builds the list as the application does
// and keeps its window hidden with the countdown stopped; "counting" shows the tiles counting down with the bar
// animated. Arguments: mode, seconds, profile folder.
#include "bench/support/BenchTokenViews.h"

#include <QApplication>
#include <QTimer>
#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool counting = argc > 1 && std::strcmp(argv[1], "counting") == 0;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 30;
    if (argc < 4)
        return 2;
    BenchTokenViews views(QString::fromLocal8Bit(argv[3]));
    if (counting) {
        views.timer.start();
        views.window.show();
    }
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}
