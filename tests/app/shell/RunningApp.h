#pragma once

// Orvane as main() assembles it, over a throw-away profile: the Device on temporary folders (its keychain key in a
// file, a cloud account folder when asked for) and the OrvaneApp over it, started. Widgets are found by name across
// the application's windows, as a user finds them on screen. One process may start one after the other, in any
// order: each device installs its own cloud objects.
#include "app/device/Device.h"
#include "app/navigation/SheetSelector.h"
#include "app/navigation/SidebarMenu.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/MainWindow.h"
#include "app/shell/OrvaneApp.h"
#include "core/common/NativeAlert.h"
#include "core/storage/KeychainWrapper.h"
#include "core/storage/TokenKeychain.h"
#include "core/token/TokenModel.h"
#include "platform/keychain/Keychain.h"
#include "platform/keychain/SecItem.h"
#include "tests/support/KeychainSetup.h"
#include "tests/support/ShownOnButton.h"
#include "tests/support/TempDevice.h"
#include "tests/support/WaitCeiling.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

struct RunningAppOptions
{
    // Written to the profile's defaults before the start; a profile past its first run on the local keychain
    // unless these say otherwise (a null value leaves its key out).
    QJsonObject defaults{};
    bool cloudAccount = false;
    // False keeps the main window up.
    bool trayAvailable = false;
    // Tokens in the local keychain before the start, "Issuer 0" ... with distinct secrets.
    int localTokens = 0;
    // Their code period.
    tokenPeriods localTokenPeriod = tokenPeriods::standard;
    // Items of the previous generation waiting for conversion, "Old <i>".
    int legacyTokens = 0;
    // The local keychain's key is gone: it cannot be opened.
    bool keyLost = false;
    // Done to the profile's folder (its local keychain's) once the tokens are stored, before the start.
    std::function<void(const QString& home)> damage{};
    // A private PAM configuration folder for the login check; empty: the system's.
    QString pamConfigDir{};
    // An account folder is named but cannot be used: a file stands where it would be made.
    bool unusableCloudAccount = false;
    // The time the device keeps; none: the wall clock.
    Clock* clock = nullptr;
    // Issuer and account of the first local tokens, in place of "Issuer <i>" and "user<i>".
    QList<std::pair<QString, QString>> localNames{};
};

class RunningApp
{
public:
    using Options = RunningAppOptions;

    explicit RunningApp(Options options = {}) : m_profile(options.cloudAccount)
    {
        QJsonObject defaults{{QStringLiteral("isFirstRun"), 1},
                             {QStringLiteral("iCloudEnabled"), false},
                             {QStringLiteral("OTPPrefsVersion"), 1}};
        for (auto it = options.defaults.begin(); it != options.defaults.end(); ++it) {
            if (it.value().isNull())
                defaults.remove(it.key());
            else
                defaults.insert(it.key(), it.value());
        }
        QFile file(m_profile.home() + QStringLiteral("/defaults.json"));
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(defaults).toJson());
        file.close();
        storeLocalTokens(options.localTokens, options.localTokenPeriod, options.localNames);
        storeLegacyTokens(options.legacyTokens);
        if (options.keyLost && !QFile::remove(m_profile.home() + QStringLiteral("/keychain.key")))
            ADD_FAILURE() << "no key to lose";
        if (options.damage)
            options.damage(m_profile.home());

        DeviceEnvironment environment;
        environment.configDir = m_profile.home();
        environment.dataDir = m_profile.home();
        environment.cloudAccountDir = m_profile.cloudAccount();
        if (options.unusableCloudAccount) {
            QFile blocker(m_profile.home() + QStringLiteral("/blocked"));
            if (!blocker.open(QIODevice::WriteOnly))
                ADD_FAILURE() << "cannot block the account folder";
            environment.cloudAccountDir = blocker.fileName() + QStringLiteral("/cloud");
        }
        environment.keyStore = KeychainKey::Policy::fileOnly;
        // Save dialogs browse the profile, never the user's folders; "Documents" exists once a test makes it.
        environment.documentsDir = documentsDir();
        environment.homeDir = m_profile.home();
        environment.pamConfigDir = options.pamConfigDir;
        environment.clock = options.clock;
        m_device = std::make_unique<Device>(environment);
        m_app = std::make_unique<OrvaneApp>(*m_device);
        m_app->start(options.trayAvailable);
    }

    ~RunningApp()
    {
        m_app.reset();
        // Pages already taken off screen go too, before anything navigates again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_device.reset();
        // The navigation model and the start-up sheet's choice live for the process: the next start in this process
        // finds them as a launch does, not a first-run sheet due from a profile it never saw.
        // An alert left up goes with the program; the process's alert state would keep the next one from showing.
        NativeAlert::shared().reset();
        SidebarMenu::shared().setEffects({});
        SidebarMenu::shared().navigate(sidebarMenuItems::loading);
        SheetSelector::shared().setActiveSheet(std::nullopt);
        // Work the program left queued must have gone with it, or it acts on the next start in this process. A marker
        // queued now runs after all of it.
        const auto drained = std::make_shared<bool>(false);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [drained] { *drained = true; }, Qt::QueuedConnection);
        if (!QTest::qWaitFor([&] { return *drained; }, waitCeilingMs))
            ADD_FAILURE() << "the work the ended program left queued never ran";
        if (SidebarMenu::shared().selectedMenu() != sidebarMenuItems::loading)
            ADD_FAILURE() << "the ended program still navigated, to page " << int(SidebarMenu::shared().selectedMenu());
        for (const QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                ADD_FAILURE() << "a window outlives the program: " << window->objectName().toStdString();
    }
    RunningApp(const RunningApp&) = delete;
    RunningApp& operator=(const RunningApp&) = delete;

    [[nodiscard]] const TempDevice& profile() const { return m_profile; }
    [[nodiscard]] QString documentsDir() const { return m_profile.home() + QStringLiteral("/Documents"); }
    [[nodiscard]] Device& device() { return *m_device; }
    [[nodiscard]] OrvaneApp& app() { return *m_app; }
    [[nodiscard]] AppDelegate& delegate() { return m_app->delegate(); }
    [[nodiscard]] MainWindow* mainWindow() { return delegate().mainWindow(); }

    // The first visible widget of that name and type in any window.
    template <class T = QWidget> [[nodiscard]] static T* find(const QString& name)
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            if (window->objectName() == name && qobject_cast<T*>(window))
                return qobject_cast<T*>(window);
            for (T* widget : window->findChildren<T*>(name))
                if (widget->isVisible())
                    return widget;
        }
        return nullptr;
    }

    // The visible button with that text in any window, alerts included.
    [[nodiscard]] static QAbstractButton* button(const QString& text)
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
                if (button->isVisible() && shownOnButton(button->text()) == text)
                    return button;
        }
        return nullptr;
    }

    // The alert on screen, standing alone or over a window.
    [[nodiscard]] static QDialog* shownAlert() { return find<QDialog>(QStringLiteral("alertDialog")); }

    // A valid Base32 secret of its own for each `i`.
    static QString secret(int i)
    {
        static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567");
        return QStringLiteral("JBSWY3DPEHPK3P") + alphabet.at((i / 32) % 32) + alphabet.at(i % 32);
    }

private:
    void storeLocalTokens(int count, tokenPeriods period, const QList<std::pair<QString, QString>>& names)
    {
        if (count == 0)
            return;
        Keychain keychain(m_profile.home(), std::nullopt, KeychainKey::Policy::fileOnly);
        const TokenKeychain store{KeychainWrapper(keychain)};
        for (int i = 0; i < count; ++i) {
            const auto [issuer, account] =
                i < names.size() ? names.at(i)
                                 : std::pair(QStringLiteral("Issuer %1").arg(i), QStringLiteral("user%1").arg(i));
            auto token = TokenModel::make(account, issuer, period, tokenDigits::standard, tokenAlgorithms::standard, i,
                                          secret(i), 0);
            if (!keychainSetup::addToKeychain(store, *token, i))
                ADD_FAILURE() << "could not store token " << i;
        }
    }

    void storeLegacyTokens(int count)
    {
        if (count == 0)
            return;
        Keychain keychain(m_profile.home(), std::nullopt, KeychainKey::Policy::fileOnly);
        for (int i = 0; i < count; ++i) {
            const QVariantMap item{{kSecClass, kSecClassGenericPassword},
                                   {kSecAttrService, QStringLiteral("Orvane: Old %1:user").arg(i)},
                                   {kSecAttrAccount, QStringLiteral("user")},
                                   {kSecValueData, secret(i).toUtf8()}};
            if (SecItemAdd(keychain, item) != errSecSuccess)
                ADD_FAILURE() << "could not store old item " << i;
        }
    }

    TempDevice m_profile;
    std::unique_ptr<Device> m_device;
    std::unique_ptr<OrvaneApp> m_app;
};
