// The references: "tray" is a bare Qt program with a tray icon and nothing else; "bar" is a bare Qt window that
// repaints one bar 16 times a second.
#include <QApplication>
#include <QDateTime>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <cstring>

namespace {
class Bar : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const double left = 30.0 - double(QDateTime::currentMSecsSinceEpoch() % 30000) / 1000.0;
        painter.fillRect(QRectF(0, 3, left * (width() - 8) / 30.0, 8), palette().color(QPalette::Highlight));
    }
};
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool bar = argc > 1 && std::strcmp(argv[1], "bar") == 0;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 30;
    QPixmap icon(22, 22);
    icon.fill(Qt::darkGray);
    QSystemTrayIcon tray{QIcon(icon)};
    Bar window;
    QTimer frames;
    if (bar) {
        window.resize(505, 14);
        window.show();
        QObject::connect(&frames, &QTimer::timeout, &window, qOverload<>(&QWidget::update));
        frames.start(62);
    } else {
        tray.show();
    }
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}
