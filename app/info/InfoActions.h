#pragma once

// What the information pages do outside themselves: open another page, an outside address or the About window, and
// read the cloud account status. The main window supplies them; tests record them.
#include "platform/cloud/CKContainer.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

struct InfoActions
{
    std::function<void(const QString& page)> navigate;
    std::function<void(const QUrl& address)> openUrl = defaultOpenUrl;
    std::function<void()> showAbout;
    std::function<std::optional<CKAccountStatus>()> accountStatus;

    // The desktop's browser or mail program; a failure is logged.
    static void defaultOpenUrl(const QUrl& address);
};
