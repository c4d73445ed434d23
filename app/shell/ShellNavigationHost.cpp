/*
 * Serves NavigationHost by forwarding each request to a shared object in AppContext (globals,
 * preferences, cloud connector, notification sheet, defaults), to the Device, or to the
 * AppDelegate fetched through the stored callback. When that callback yields null, the requests
 * meant for windows do nothing.
 */
#include "app/shell/ShellNavigationHost.h"

#include "app/AppLog.h"
#include "app/device/Device.h"
#include "app/shell/AppContext.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/Globals.h"
#include "app/shell/MainWindow.h"
#include "app/shell/NotificationSheet.h"
#include "app/shell/iCloudConnector.h"
#include "framework/info/InfoSettings.h"
#include "framework/info/VersionTexts.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "framework/ui/MacAlert.h"
#include "platform/folders/Folders.h"

#include <QApplication>
#include <QTimer>

ShellNavigationHost::ShellNavigationHost(AppContext& context, Device& device, std::function<AppDelegate*()> delegate)
    : m_context(context), m_device(device), m_delegate(std::move(delegate))
{
}

bool ShellNavigationHost::isFirstRun() const
{
    return m_context.globals.isFirstRun();
}

void ShellNavigationHost::setIsFirstRun(bool firstRun)
{
    m_context.globals.setIsFirstRun(firstRun);
}

bool ShellNavigationHost::needsMigration() const
{
    return m_context.globals.needsMigration();
}

void ShellNavigationHost::setMainWindowShowProgress(bool show)
{
    m_context.globals.setMainWindowShowProgress(show);
}

bool ShellNavigationHost::boolPreference(const QString& key) const
{
    return m_context.prefs.items().get<bool>(key);
}

// QObject::setProperty returns false for a name that is not a declared property, so a misspelt key
// is only logged. The key goes through Latin-1, so it must be a plain property name.
void ShellNavigationHost::setBoolPreference(const QString& key, bool value)
{
    // Through the setting's own setter, so whatever a change of it entails happens too.
    if (!m_context.prefs.setProperty(key.toLatin1().constData(), value))
        qCWarning(lcApp) << "no setting named" << key;
}

void ShellNavigationHost::setICloudEnabled(bool enabled)
{
    m_context.prefs.setICloudEnabled(enabled);
}

void ShellNavigationHost::openCloudPreferences()
{
    if (auto* delegate = m_delegate())
        delegate->showPreferencesWindow();
    // The cloud page is selected even when no delegate is there to show the window.
    m_context.prefs.setSelectedMenu(prefsSwitcher::icloud);
}

void ShellNavigationHost::startCloudSetup(QObject* context, std::function<void()> whenComplete)
{
    auto& connector = m_context.connector;
    // Each call adds one more connection, dropped only when `context` is destroyed; whenComplete
    // runs on every signal carrying true, not just the first.
    QObject::connect(&connector, &iCloudConnector::setupCompleteChanged, context, [whenComplete](bool complete) {
        if (complete)
            whenComplete();
    });
    // The page waits for the set-up to become complete in this run.
    connector.setSetupComplete(false);
    connector.startSetup();
}

bool ShellNavigationHost::isAccountUsable() const
{
    return m_device.isAccountUsable();
}

bool ShellNavigationHost::canUseCloudAccount() const
{
    return m_device.canUseAccount();
}

QString ShellNavigationHost::cloudAccountFolder() const
{
    // An empty string stands for a device without a cloud folder.
    return m_device.environment().cloudAccountDir.value_or(QString());
}

void ShellNavigationHost::showBanner(const CKMessage& message, double seconds)
{
    m_context.notificationSheet.show(message, seconds);
}

void ShellNavigationHost::closeAboutAndPreferencesWindows()
{
    if (auto* delegate = m_delegate())
        delegate->closeAboutAndPreferencesWindows();
}

bool ShellNavigationHost::dropDownShowing() const
{
    auto* delegate = m_delegate();
    // Without a delegate there is no drop-down, so this answers false.
    return delegate && delegate->menuBarItemShown();
}

void ShellNavigationHost::closeDropDown()
{
    if (auto* delegate = m_delegate())
        delegate->closePopupWindow();
}

void ShellNavigationHost::showMainWindow()
{
    if (auto* delegate = m_delegate())
        delegate->showMainWindow();
}

void ShellNavigationHost::quitApplication()
{
    // Queued to the next turn of the event loop, so the caller's handler returns before the
    // application quits.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void ShellNavigationHost::showModalAlert(const ModalAlertRequest& request)
{
    MacAlert& alert = MacAlert::shared();
    QList<MacAlert::Button> buttons;
    // The request's buttons keep their order and pair each label with its action.
    for (const auto& button : request.buttons)
        buttons << MacAlert::Button{button.label, button.action};
    std::optional<MacAlert::Button> suppression;
    // An empty suppression label means the alert shows no suppression choice.
    if (!request.suppressionLabel.isEmpty())
        suppression = MacAlert::Button{request.suppressionLabel, request.suppressionAction};
    alert.showCustom(request.title, request.message, request.explanation, buttons, suppression, request.withdrawnWith);
}

QString ShellNavigationHost::versionLine() const
{
    const InfoSettings build = InfoSettings::current();
    return VersionTexts::aboutPageSubtitle(build.version, build.build);
}

std::optional<QKeySequence> ShellNavigationHost::dropDownShortcut() const
{
    // Only X11 lets a program grab a key for itself.
    if (QGuiApplication::platformName() != u"xcb")
        return std::nullopt;
    // The stored shortcut is read from the defaults only on X11.
    return AppDelegate::storedShortcut(m_context.defaults);
}
