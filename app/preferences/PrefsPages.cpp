/*
 * Gives each preferences page the translated title, the symbol name and the button objectName that
 * the window uses. It also fixes the order of the bar and turns a stored number back into a page.
 * Each mapping is a switch that covers all six pages, so a new page needs a case in every one of
 * them.
 */
#include "app/preferences/PrefsPages.h"

#include <QCoreApplication>

QString PrefsPages::title(prefsSwitcher page)
{
    // The titles are looked up in the "PrefsPages" translation context, so translation files must
    // use that context rather than a class name.
    switch (page) {
    case prefsSwitcher::general:
        return QCoreApplication::translate("PrefsPages", "Application");
    case prefsSwitcher::energy:
        return QCoreApplication::translate("PrefsPages", "Energy Saving");
    case prefsSwitcher::token:
        return QCoreApplication::translate("PrefsPages", "Token");
    case prefsSwitcher::messages:
        return QCoreApplication::translate("PrefsPages", "Notifications");
    case prefsSwitcher::security:
        return QCoreApplication::translate("PrefsPages", "Security");
    case prefsSwitcher::icloud:
        return QCoreApplication::translate("PrefsPages", "Cloud");
    }
    // Reached only when `page` holds a value outside the six named cases, and then the caller gets
    // an empty string.
    return {};
}

QString PrefsPages::symbol(prefsSwitcher page)
{
    switch (page) {
    case prefsSwitcher::general:
        return QStringLiteral("tv");
    case prefsSwitcher::energy:
        return QStringLiteral("battery.25");
    case prefsSwitcher::token:
        return QStringLiteral("timer");
    case prefsSwitcher::messages:
        return QStringLiteral("antenna.radiowaves.left.and.right");
    case prefsSwitcher::security:
        return QStringLiteral("lock.fill");
    case prefsSwitcher::icloud:
        return QStringLiteral("icloud");
    }
    return {};
}

QString PrefsPages::buttonName(prefsSwitcher page)
{
    switch (page) {
    case prefsSwitcher::general:
        return QStringLiteral("prefsButtonGeneral");
    case prefsSwitcher::energy:
        return QStringLiteral("prefsButtonEnergy");
    case prefsSwitcher::token:
        return QStringLiteral("prefsButtonToken");
    case prefsSwitcher::messages:
        return QStringLiteral("prefsButtonMessages");
    case prefsSwitcher::security:
        return QStringLiteral("prefsButtonSecurity");
    case prefsSwitcher::icloud:
        return QStringLiteral("prefsButtonCloud");
    }
    return {};
}

const QList<prefsSwitcher>& PrefsPages::barOrder()
{
    // Built on the first call and returned by reference, so a caller may keep the reference. It
    // lists each page once, in the bar's order rather than the stored one.
    static const QList<prefsSwitcher> order{prefsSwitcher::general, prefsSwitcher::icloud, prefsSwitcher::security,
                                            prefsSwitcher::energy,  prefsSwitcher::token,  prefsSwitcher::messages};
    return order;
}

std::optional<prefsSwitcher> PrefsPages::fromRawValue(int raw)
{
    // Only 0 to 5 reach the cast, and each becomes the enumerator with that underlying value. A
    // stored 7 or -1 gives nullopt, so a stale number can never yield an out-of-range page.
    if (raw < 0 || raw > 5)
        return std::nullopt;
    return static_cast<prefsSwitcher>(raw);
}
