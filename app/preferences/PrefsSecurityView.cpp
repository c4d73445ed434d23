#include "app/preferences/PrefsSecurityView.h"

#include "app/preferences/LockSwitch.h"
#include "app/preferences/PrefsCheckbox.h"
#include "app/preferences/PrefsGroup.h"
#include "framework/preferences/PreferenceKey.h"

PrefsSecurityView::PrefsSecurityView(PreferencesUIModel& prefs, BiometricLogin& login, QWidget* parent)
    : PrefsContent(parent)
{
    setObjectName(QStringLiteral("prefsSecurityView"));
    auto lockSetter = [&prefs, &login](LockSwitch::Lock lock) {
        return [&prefs, &login, lock](bool on) { LockSwitch::request(prefs, login, lock, on); };
    };
    PrefsGroup* security = addGroup(tr("Security"));
    security->addRow(new PrefsCheckbox(prefs, PreferenceKey::protectApp, tr("Lock Orvane"),
                                       tr("Authenticate User when starting Orvane"), nullptr,
                                       lockSetter(LockSwitch::Lock::app)));
    security->addRow(new PrefsCheckbox(prefs, PreferenceKey::protectExport, tr("Lock Export function"),
                                       tr("Authenticate User when exporting tokens"), nullptr,
                                       lockSetter(LockSwitch::Lock::exportFunction)));
    addFiller(20);
}
