#pragma once

// What the notifications page does beyond its controls: the local test banner, and handing a changed device name
// to the core library when the page goes.
#include "core/cloud/CKMessage.h"

#include <QString>
#include <optional>

class Clock;
class NotificationSheet;

namespace MessagesPageRules {

// How long the test banner stays.
inline constexpr double testBannerDuration = 3.0;

// A reorder message from this device, never sent anywhere: it only shows what a banner looks like.
[[nodiscard]] CKMessage testMessage(const QString& senderID, const QString& deviceName, const Clock& clock);
// Shown whatever "hideNotifications" says.
void showTestBanner(NotificationSheet& sheet, const CKMessage& message);
// The name for the core library when the settings changed since launch; none when they did not.
[[nodiscard]] std::optional<QString> deviceNameOnLeave(const QString& currentHash, const QString& initialHash,
                                                       const QString& displayName);

} // namespace MessagesPageRules
