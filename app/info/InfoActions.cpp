/*
 * Opens an address with the desktop's default handler, logging its scheme and host on failure.
 */
#include "app/info/InfoActions.h"

#include "app/AppLog.h"

#include <QDesktopServices>

void InfoActions::defaultOpenUrl(const QUrl& address)
{
    if (!QDesktopServices::openUrl(address))
        qCWarning(lcApp) << "no program opened" << address.scheme() << "address" << address.host();
}
