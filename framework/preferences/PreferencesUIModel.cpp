/*
 * Presents the settings store as typed Qt properties. Getters read through get, falling back to
 * the registered default, and most setters go through setPlain, which sets and then saves at once.
 * Every real change, whether from a setter or a direct write to items(), reaches announce through
 * the store's observer. announce emits the key's typed signal from a lookup table and then
 * valueChanged. The start-at-login and keychain setters add their own steps around the write.
 */
#include "framework/preferences/PreferencesUIModel.h"

#include "core/common/Corekin.h"
#include "framework/AssignChanged.h"
#include "framework/FrameworkLog.h"
#include "framework/preferences/PreferenceKey.h"
#include "platform/events/NotificationCenter.h"
#include "platform/events/NotificationNames.h"
#include "platform/loginitems/LoginItem.h"

#include <QHash>

namespace K = PreferenceKey;

namespace {

using Emitter = void (*)(PreferencesUIModel*, const QVariant&);

// Each key gets its own captureless lambda, converted to a plain function pointer. The lambda
// turns the QVariant into the signal's argument type: a double 3.0 written under
// tokenDisplayColumns emits 3.
template <auto Signal, typename T> Emitter emitterOf()
{
    return [](PreferencesUIModel* model, const QVariant& value) { Q_EMIT(model->*Signal)(value.value<T>()); };
}

const QHash<QString, Emitter>& emitters()
{
    using M = PreferencesUIModel;
    // A function-local static, built once on first use. Keys missing here, such as the version
    // key, get only valueChanged.
    static const QHash<QString, Emitter> table{
        {K::iCloudEnabled, emitterOf<&M::iCloudEnabledChanged, bool>()},
        {K::showTokenMigrator, emitterOf<&M::showTokenMigratorChanged, bool>()},
        {K::launchAtStartup, emitterOf<&M::launchAtStartupChanged, bool>()},
        {K::launchAsToolbar, emitterOf<&M::launchAsToolbarChanged, bool>()},
        {K::disableDockIcon, emitterOf<&M::disableDockIconChanged, bool>()},
        {K::useProgressAnimation, emitterOf<&M::useProgressAnimationChanged, bool>()},
        {K::enableProgressbar, emitterOf<&M::enableProgressbarChanged, bool>()},
        {K::enableToolProgressbar, emitterOf<&M::enableToolProgressbarChanged, bool>()},
        {K::appToBackgroundSleep, emitterOf<&M::appToBackgroundSleepChanged, bool>()},
        {K::toolbarSmallIcons, emitterOf<&M::toolbarSmallIconsChanged, bool>()},
        {K::toolbarShowKeychainTxt, emitterOf<&M::toolbarShowKeychainTxtChanged, bool>()},
        {K::toolbarSmallTokens, emitterOf<&M::toolbarSmallTokensChanged, bool>()},
        {K::enableCopyProtection, emitterOf<&M::enableCopyProtectionChanged, bool>()},
        {K::oneClickTokenSelect, emitterOf<&M::oneClickTokenSelectChanged, bool>()},
        {K::tokenDisplayColumns, emitterOf<&M::tokenDisplayColumnsChanged, int>()},
        {K::tokenSelectColor, emitterOf<&M::tokenSelectColorChanged, QString>()},
        {K::displayName, emitterOf<&M::displayNameChanged, QString>()},
        {K::hideNotifications, emitterOf<&M::hideNotificationsChanged, bool>()},
        {K::protectExport, emitterOf<&M::protectExportChanged, bool>()},
        {K::protectApp, emitterOf<&M::protectAppChanged, bool>()},
    };
    return table;
}

} // namespace

QVariantMap PreferencesUIModel::defaultsTable()
{
    // These types fix the stored types. typedRead reads each stored value as its default's type,
    // so tokenDisplayColumns stays int and the version key stays double.
    return {
        {K::iCloudEnabled, true},          {K::showTokenMigrator, true},
        {K::launchAtStartup, false},       {K::launchAsToolbar, false},
        {K::disableDockIcon, false},       {K::useProgressAnimation, true},
        {K::enableProgressbar, true},      {K::enableToolProgressbar, true},
        {K::appToBackgroundSleep, false},  {K::toolbarSmallIcons, false},
        {K::toolbarShowKeychainTxt, true}, {K::toolbarSmallTokens, false},
        {K::enableCopyProtection, true},   {K::oneClickTokenSelect, false},
        {K::tokenDisplayColumns, 2},       {K::tokenSelectColor, QStringLiteral("token.selected.default")},
        {K::displayName, Corekin::osName}, {K::hideNotifications, false},
        {K::protectExport, true},          {K::protectApp, false},
        {K::OTPPrefsVersion, 1.0},
    };
}

// m_items is declared before m_initialHash, so the store exists before its hash is read here.
PreferencesUIModel::PreferencesUIModel(UserDefaults& uDefaults, LoginItem* loginItem, NotificationCenter& centre,
                                       KeychainSwitchHooks hooks, QObject* parent)
    : QObject(parent), m_items(std::make_unique<PreferenceWrapper>(uDefaults, defaultsTable(), K::OTPPrefsVersion)),
      m_initialHash(m_items->currentHash()), m_loginItem(loginItem), m_centre(centre), m_hooks(std::move(hooks))
{
    // The lambda captures this, which is why the destructor clears it. announce runs on whichever
    // thread called set.
    m_items->setObserver([this](const QString& key, const QVariant& value) { announce(key, value); });
    // Applied at every launch, so an entry removed behind Orvane's back comes back, and a stale one goes.
    applyLoginItem(launchAtStartup());
}

PreferencesUIModel::~PreferencesUIModel()
{
    // Cleared first, so no set that reaches the store while the model is being destroyed calls
    // announce on it.
    m_items->setObserver({});
}

void PreferencesUIModel::announce(const QString& key, const QVariant& value)
{
    // An unknown key gives a null pointer from QHash::value and skips the typed signal.
    if (const Emitter emitter = emitters().value(key))
        emitter(this, value);
    Q_EMIT valueChanged(key);
}

void PreferencesUIModel::setPlain(const QString& key, const QVariant& value)
{
    // Repeating the current value notifies nobody, and save then returns at once because the hash
    // has not moved.
    m_items->set(key, value);
    m_items->save();
}

void PreferencesUIModel::applyLoginItem(bool enabled)
{
    bool real = false;
    QString error;
    if (!m_loginItem) {
        // With no launcher, turning on is an error, while turning off is accepted with the state
        // reported as off.
        error = enabled ? tr("Starting at login is not available on this system.") : QString();
    } else {
        const std::optional<QString> failure = m_loginItem->setEnabled(enabled);
        // Read back even after a failure, so the reported state is the system's and not the
        // request.
        real = m_loginItem->isEnabled();
        if (failure)
            error = *failure;
        else if (real != enabled)
            error = tr("The login item was not taken by the system.");
    }
    if (!error.isEmpty())
        qCWarning(lcFramework) << "start at login could not be changed:" << error;
    // Example: turning on fails twice with the same message. real and error are unchanged, but the
    // non-empty error still emits loginItemChanged so the UI can show it again.
    const bool changed = real != m_loginItemEnabled || error != m_loginItemError || !error.isEmpty();
    m_loginItemEnabled = real;
    m_loginItemError = error;
    if (changed)
        Q_EMIT loginItemChanged();
}

void PreferencesUIModel::setSelectedMenu(prefsSwitcher page)
{
    if (assignChanged(m_selectedMenu, page))
        Q_EMIT selectedMenuChanged(page);
}

void PreferencesUIModel::setDeviceNameChange(bool changed)
{
    if (assignChanged(m_deviceNameChange, changed))
        Q_EMIT deviceNameChangeChanged(changed);
}

// clang-format off
bool PreferencesUIModel::iCloudEnabled() const { return m_items->get<bool>(K::iCloudEnabled); }
// Each getter returns the registered default when the entry is missing or will not convert, as
// after load drops an unreadable type.
bool PreferencesUIModel::showTokenMigrator() const { return m_items->get<bool>(K::showTokenMigrator); }
bool PreferencesUIModel::launchAtStartup() const { return m_items->get<bool>(K::launchAtStartup); }
bool PreferencesUIModel::launchAsToolbar() const { return m_items->get<bool>(K::launchAsToolbar); }
bool PreferencesUIModel::disableDockIcon() const { return m_items->get<bool>(K::disableDockIcon); }
bool PreferencesUIModel::enableProgressbar() const { return m_items->get<bool>(K::enableProgressbar); }
bool PreferencesUIModel::enableToolProgressbar() const { return m_items->get<bool>(K::enableToolProgressbar); }
bool PreferencesUIModel::useProgressAnimation() const { return m_items->get<bool>(K::useProgressAnimation); }
bool PreferencesUIModel::toolbarSmallIcons() const { return m_items->get<bool>(K::toolbarSmallIcons); }
bool PreferencesUIModel::toolbarSmallTokens() const { return m_items->get<bool>(K::toolbarSmallTokens); }
bool PreferencesUIModel::toolbarShowKeychainTxt() const { return m_items->get<bool>(K::toolbarShowKeychainTxt); }
bool PreferencesUIModel::appToBackgroundSleep() const { return m_items->get<bool>(K::appToBackgroundSleep); }
bool PreferencesUIModel::enableCopyProtection() const { return m_items->get<bool>(K::enableCopyProtection); }
bool PreferencesUIModel::oneClickTokenSelect() const { return m_items->get<bool>(K::oneClickTokenSelect); }
int PreferencesUIModel::tokenDisplayColumns() const { return m_items->get<int>(K::tokenDisplayColumns); }
QString PreferencesUIModel::tokenSelectColor() const { return m_items->get<QString>(K::tokenSelectColor); }
QString PreferencesUIModel::displayName() const { return m_items->get<QString>(K::displayName); }
bool PreferencesUIModel::hideNotifications() const { return m_items->get<bool>(K::hideNotifications); }
bool PreferencesUIModel::protectExport() const { return m_items->get<bool>(K::protectExport); }
bool PreferencesUIModel::protectApp() const { return m_items->get<bool>(K::protectApp); }

// None of these setters emits anything itself. The NOTIFY signal comes from announce, through the
// store's observer.
void PreferencesUIModel::setShowTokenMigrator(bool value) { setPlain(K::showTokenMigrator, value); }
void PreferencesUIModel::setLaunchAsToolbar(bool value) { setPlain(K::launchAsToolbar, value); }
void PreferencesUIModel::setDisableDockIcon(bool value) { setPlain(K::disableDockIcon, value); }
void PreferencesUIModel::setEnableProgressbar(bool value) { setPlain(K::enableProgressbar, value); }
void PreferencesUIModel::setEnableToolProgressbar(bool value) { setPlain(K::enableToolProgressbar, value); }
void PreferencesUIModel::setUseProgressAnimation(bool value) { setPlain(K::useProgressAnimation, value); }
void PreferencesUIModel::setToolbarSmallIcons(bool value) { setPlain(K::toolbarSmallIcons, value); }
void PreferencesUIModel::setToolbarSmallTokens(bool value) { setPlain(K::toolbarSmallTokens, value); }
void PreferencesUIModel::setToolbarShowKeychainTxt(bool value) { setPlain(K::toolbarShowKeychainTxt, value); }
void PreferencesUIModel::setAppToBackgroundSleep(bool value) { setPlain(K::appToBackgroundSleep, value); }
void PreferencesUIModel::setEnableCopyProtection(bool value) { setPlain(K::enableCopyProtection, value); }
void PreferencesUIModel::setOneClickTokenSelect(bool value) { setPlain(K::oneClickTokenSelect, value); }
void PreferencesUIModel::setTokenDisplayColumns(int value) { setPlain(K::tokenDisplayColumns, value); }
void PreferencesUIModel::setTokenSelectColor(const QString& value) { setPlain(K::tokenSelectColor, value); }
void PreferencesUIModel::setHideNotifications(bool value) { setPlain(K::hideNotifications, value); }
void PreferencesUIModel::setProtectExport(bool value) { setPlain(K::protectExport, value); }
void PreferencesUIModel::setProtectApp(bool value) { setPlain(K::protectApp, value); }
// clang-format on

void PreferencesUIModel::setDisplayName(const QString& value)
{
    // Saved straight away, like setPlain. If osName is empty too, the empty name is stored as it
    // is.
    m_items->setString(value, K::displayName, Corekin::osName);
    m_items->save();
}

void PreferencesUIModel::setLaunchAtStartup(bool value)
{
    // The login item is changed first, so the error and state read on the next line come from this
    // attempt.
    applyLoginItem(value);
    // A change the system did not take leaves the setting at what a login would really do.
    setPlain(K::launchAtStartup, m_loginItemError.isEmpty() ? value : m_loginItemEnabled);
}

void PreferencesUIModel::setICloudEnabled(bool value)
{
    // Written and saved before any hook runs, so the new value is already in the store when the
    // hooks are called.
    setPlain(K::iCloudEnabled, value);
    if (m_hooks.setCoreICloudEnabled)
        m_hooks.setCoreICloudEnabled(value);
    if (m_hooks.reloadTokens)
        m_hooks.reloadTokens();
    if (value) {
        if (m_hooks.resetCloudSetup)
            m_hooks.resetCloudSetup();
        if (m_hooks.showLoadingPage)
            m_hooks.showLoadingPage();
        // Turning on with local tokens posts true, and turning off with cloud tokens posts false.
        // In every other case nothing is posted.
        if (m_hooks.hasLocalTokens && m_hooks.hasLocalTokens())
            m_centre.post(Notification::keychainSwitch, true);
    } else if (m_hooks.hasCloudTokens && m_hooks.hasCloudTokens()) {
        m_centre.post(Notification::keychainSwitch, false);
    }
}
