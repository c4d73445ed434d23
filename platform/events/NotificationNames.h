/*
 * Each name is an inline constant, so every translation unit shares one object, and each value
 * spells its identifier exactly. Observers match posts by exact, case-sensitive comparison in
 * NotificationCenter. A value must therefore never be respelled or re-cased, mixed ones such as
 * networkUP or CloudAccountChanged included, or stored and current observers stop hearing it.
 */
#pragma once

// The process-wide notification names, as other parts and stored observers know them.
#include <QString>

namespace Notification {

inline const QString tokenTimerPing = QStringLiteral("tokenTimerPing");
inline const QString networkUP = QStringLiteral("networkUP");
inline const QString networkDown = QStringLiteral("networkDown");
inline const QString CloudAccountChanged = QStringLiteral("CloudAccountChanged");
inline const QString tokenMessage = QStringLiteral("tokenMessage");
inline const QString checkHashExhausted = QStringLiteral("checkHashExhausted");
inline const QString startupMessageCheck = QStringLiteral("startupMessageCheck");
inline const QString toolbarOpen = QStringLiteral("toolbarOpen");
inline const QString toolbarClose = QStringLiteral("toolbarClose");
inline const QString windowResize = QStringLiteral("windowResize");
inline const QString progressStop = QStringLiteral("progressStop");
inline const QString PasteCommand = QStringLiteral("PasteCommand");
inline const QString keychainSwitch = QStringLiteral("keychainSwitch");
inline const QString searchMatch = QStringLiteral("searchMatch");
inline const QString loginSuccess = QStringLiteral("loginSuccess");
inline const QString loginFail = QStringLiteral("loginFail");
inline const QString loginWindowRequired = QStringLiteral("loginWindowRequired");

} // namespace Notification
