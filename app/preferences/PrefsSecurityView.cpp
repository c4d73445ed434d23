/*
 * Builds the Security page: two checkbox rows bound to the app lock and export lock preferences,
 * and a keyring notice when asked for. A checkbox does not set its preference directly. Its setter
 * hands the change to LockSwitch::request together with the model and the biometric login, so the
 * lock rule lives in one place.
 */
#include "app/preferences/PrefsSecurityView.h"

#include "app/preferences/LockSwitch.h"
#include "app/preferences/PrefsCheckbox.h"
#include "app/preferences/PrefsGroup.h"
#include "framework/preferences/PreferenceKey.h"

#include <QLabel>

PrefsSecurityView::PrefsSecurityView(PreferencesUIModel& prefs, BiometricLogin& login, bool keyringRefused,
                                     QWidget* parent)
    : PrefsContent(parent)
{
    setObjectName(QStringLiteral("prefsSecurityView"));
    // Makes one setter per lock. `prefs` and `login` are captured by reference, so both must
    // outlive every checkbox on this page.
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
    // Only with `keyringRefused` set does the page get a second group; otherwise the filler
    // follows the Security group directly.
    if (keyringRefused) {
        // Broken by hand: the page is as tall as its rows ask before they know their width.
        auto* notice = new QLabel(tr("The desktop keyring was not used in this run\n"
                                     "(its prompt was cancelled or it did not answer):\n"
                                     "keys it does not hold stay in keychain.key, beside\n"
                                     "the keychain database, until Orvane asks again at\n"
                                     "its next start. To keep the key file and not be\n"
                                     "asked, start Orvane with\n"
                                     "ORVANE_KEYCHAIN_KEYSTORE=file."));
        notice->setObjectName(QStringLiteral("keyringNotice"));
        addGroup(tr("Keyring"))->addRow(notice);
    }
    // Closes the page after whichever group came last.
    addFiller(20);
}
