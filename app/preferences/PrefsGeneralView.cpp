/*
 * Builds the Application page: startup checkboxes, toolbar-window checkboxes and the shortcut
 * recorder. The autostart checkbox carries a red error label as its subview, which is filled from
 * the model's loginItemError and updated on loginItemChanged. The taskbar checkbox depends on
 * launchAsToolbar, so it is greyed and indented while that setting is off. It has an explanation
 * only when TaskbarHint reports no support.
 */
#include "app/preferences/PrefsGeneralView.h"

#include "app/preferences/PreferencesEnvironment.h"
#include "app/preferences/PrefsCheckbox.h"
#include "app/preferences/PrefsGroup.h"
#include "app/preferences/ShortcutRecorder.h"
#include "framework/preferences/PreferenceKey.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "framework/ui/Fonts.h"
#include "framework/ui/Palette.h"
#include "framework/ui/PaletteFollower.h"
#include "platform/windows/TaskbarHint.h"

#include <QCheckBox>
#include <QLabel>

PrefsGeneralView::PrefsGeneralView(PreferencesEnvironment& env, QWidget* parent) : PrefsContent(parent)
{
    setObjectName(QStringLiteral("prefsGeneralView"));
    PreferencesUIModel& prefs = env.prefs;

    PrefsGroup* startup = addGroup(tr("Startup"));
    auto* atStartup = new PrefsCheckbox(prefs, PreferenceKey::launchAtStartup, tr("Launch Orvane at startup."), {});
    // The system may refuse the autostart entry; the box then shows the real state and this says why.
    auto* loginError = new QLabel;
    loginError->setObjectName(QStringLiteral("loginItemError"));
    loginError->setWordWrap(true);
    loginError->setFont(Fonts::system(9));
    PaletteFollower::textColour(loginError, QStringLiteral("red.token"));
    atStartup->setSubview(loginError);
    // Hiding the label when the error is empty keeps an empty wrapped line from adding a gap under
    // the checkbox.
    auto showLoginError = [loginError, &prefs] {
        loginError->setText(prefs.loginItemError());
        loginError->setVisible(!prefs.loginItemError().isEmpty());
    };
    // Run once now for the current state, since the signal only reports later changes.
    showLoginError();
    // The label is the connection's context, so the connection ends when the label is destroyed.
    connect(&prefs, &PreferencesUIModel::loginItemChanged, loginError, showLoginError);
    startup->addRow(atStartup);
    startup->addRow(new PrefsCheckbox(prefs, PreferenceKey::launchAsToolbar, tr("Launch as Toolbar only App."), {}));
    // Wayland lets no application hide its own taskbar entry; say so rather than offer a switch that does nothing.
    const QString taskbarExplain =
        TaskbarHint::supported()
            ? QString()
            : tr("This desktop does not let applications leave the taskbar, so the entry stays on this computer.");
    auto* taskbar =
        new PrefsCheckbox(prefs, PreferenceKey::disableDockIcon, tr("Disable taskbar entry."), taskbarExplain);
    // The checkbox now follows launchAsToolbar: greyed while it is off, active while it is on.
    taskbar->setParentKey(PreferenceKey::launchAsToolbar);
    startup->addRow(taskbar);

    PrefsGroup* toolbar = addGroup(tr("Toolbar Window"));
    toolbar->addRow(
        new PrefsCheckbox(prefs, PreferenceKey::toolbarSmallIcons, tr("Show small icons in the Toolbar Window."), {}));
    toolbar->addRow(new PrefsCheckbox(prefs, PreferenceKey::toolbarSmallTokens, tr("Use compact Tokens"), {}));
    toolbar->addRow(new PrefsCheckbox(prefs, PreferenceKey::toolbarShowKeychainTxt,
                                      tr("Show \"working in ... Keychain\" text."), {}));
    // The recorder gets the defaults store and the environment's shortcut-grab callback.
    toolbar->addRow(new ShortcutRecorder(env.defaults, env.grabShortcut));

    addFiller(20);
}
