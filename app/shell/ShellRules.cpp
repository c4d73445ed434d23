/*
 * Builds the main window title from a fixed prefix and the translated name of the keychain in use.
 */
#include "app/shell/ShellRules.h"

#include <QCoreApplication>

QString ShellRules::mainWindowTitle(bool iCloudEnabled)
{
    return QStringLiteral("Orvane - ") % (iCloudEnabled ? QCoreApplication::translate("ShellRules", "Cloud")
                                                        : QCoreApplication::translate("ShellRules", "Local"));
}
