/*
 * Shows a native alert saying the login check cannot run, adding the system's problem after a
 * blank line only when there is one, with a third text on repairing the login service; the last
 * two options are passed empty.
 */
#include "framework/preferences/LoginUnavailableAlert.h"

#include "core/common/NativeAlert.h"

#include <QCoreApplication>

void LoginUnavailableAlert::show(NativeAlert& alert, const QString& problem)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("LoginUnavailableAlert", text); };
    QString text = tr("Orvane cannot check your login on this computer, so what is locked stays locked.");
    if (!problem.isEmpty())
        text += QStringLiteral("\n\n") + problem;
    alert.showManual(tr("Login Check Not Available"), text,
                     tr("The check runs through the system's login service (PAM). Ask whoever looks after this "
                        "computer to repair it, then try again."),
                     std::nullopt, std::nullopt);
}
