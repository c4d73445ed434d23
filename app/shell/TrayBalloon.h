#pragma once

// A message shown from the tray icon. The balloon opens at the icon's place at that moment, and just after the icon
// is shown the tray host has not placed it yet: it still sits at the screen's corner. So the message waits, briefly,
// for the icon to move into the tray.
#include <QSystemTrayIcon>

namespace TrayBalloon {

void show(QSystemTrayIcon& tray, const QString& title, const QString& message, QSystemTrayIcon::MessageIcon icon);

} // namespace TrayBalloon
