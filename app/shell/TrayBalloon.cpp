#include "app/shell/TrayBalloon.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

constexpr int pollMs = 50;
// Tray hosts place a new icon within a few tenths of a second; one that never moves is already where it belongs.
constexpr int longestWaitMs = 3000;

} // namespace

namespace TrayBalloon {

void show(QSystemTrayIcon& tray, const QString& title, const QString& message, QSystemTrayIcon::MessageIcon icon)
{
    const QRect unplaced = tray.geometry();
    // No geometry: the desktop's notification service shows the message, wherever it puts messages.
    if (unplaced.isEmpty()) {
        tray.showMessage(title, message, icon);
        return;
    }
    auto* poll = new QTimer(&tray);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(poll, &QTimer::timeout, &tray, [&tray, poll, waited, unplaced, title, message, icon] {
        if (tray.geometry() == unplaced && !waited.hasExpired(longestWaitMs))
            return;
        poll->stop();
        poll->deleteLater();
        tray.showMessage(title, message, icon);
    });
    poll->start(pollMs);
}

} // namespace TrayBalloon
