#pragma once

// The program as main() assembles it (a Device over a throw-away profile, the application over it) for offscreen
// tests. Only the folders are the test's: the profile, and the cloud account folder when the test gives it one.
// One per process: the shared cloud objects stay bound to the first device's account (ctest runs each case alone).
#include "app/device/Device.h"
#include "app/navigation/SidebarMenu.h"
#include "app/shell/OrvaneApp.h"
#include "core/storage/KeychainWrapper.h"
#include "core/storage/TokenKeychain.h"
#include "core/token/TokenModel.h"
#include "platform/keychain/Keychain.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class AppHarness
{
public:
    struct Profile
    {
        bool cloudAccount = false;
        // Written to the defaults before the start; the table's version keeps the values from being overwritten.
        QJsonObject defaults{{QStringLiteral("isFirstRun"), false}, {QStringLiteral("OTPPrefsVersion"), 1}};
        // Tokens in the local keychain before the start, "Issuer 0" ... with distinct secrets.
        int localTokens = 0;
        // The local keychain's key is gone: it cannot be opened.
        bool keyLost = false;
    };

    AppHarness() : AppHarness(Profile()) {}
    explicit AppHarness(const Profile& profile)
    {
        // The navigation model is process-wide; a fresh process starts it on the start-up page.
        SidebarMenu::shared().setEffects({});
        SidebarMenu::shared().navigate(sidebarMenuItems::loading);
        // The login item is the only file written outside the profile.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toLocal8Bit());
        QFile defaults(m_dir.filePath(QStringLiteral("defaults.json")));
        if (defaults.open(QIODevice::WriteOnly))
            defaults.write(QJsonDocument(profile.defaults).toJson());
        defaults.close();
        storeLocalTokens(profile.localTokens);
        if (profile.keyLost && !QFile::remove(m_dir.filePath(QStringLiteral("keychain.key"))))
            ADD_FAILURE() << "no key to lose";
        DeviceEnvironment environment;
        environment.configDir = m_dir.path();
        environment.dataDir = m_dir.path();
        if (profile.cloudAccount)
            environment.cloudAccountDir = m_dir.filePath(QStringLiteral("cloud"));
        environment.keyStore = KeychainKey::Policy::fileOnly;
        m_device = std::make_unique<Device>(environment);
    }

    // Builds the application and shows its first screen; `trayAvailable` false keeps the main window up.
    OrvaneApp& start(bool trayAvailable = false)
    {
        m_app = std::make_unique<OrvaneApp>(*m_device);
        m_app->start(trayAvailable);
        return *m_app;
    }

    ~AppHarness()
    {
        m_app.reset();
        // What the navigation model did for this application died with it.
        SidebarMenu::shared().setEffects({});
    }
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    [[nodiscard]] Device& device() { return *m_device; }
    [[nodiscard]] OrvaneApp& app() { return *m_app; }
    [[nodiscard]] QString path() const { return m_dir.path(); }

    static QString secret(int i)
    {
        static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567");
        return QStringLiteral("JBSWY3DPEHPK3P") + alphabet.at((i / 32) % 32) + alphabet.at(i % 32);
    }

private:
    void storeLocalTokens(int count)
    {
        Keychain keychain(m_dir.path(), std::nullopt, KeychainKey::Policy::fileOnly);
        const TokenKeychain store{KeychainWrapper(keychain)};
        for (int i = 0; i < count; ++i) {
            auto token = TokenModel::make(QStringLiteral("user%1").arg(i), QStringLiteral("Issuer %1").arg(i),
                                          tokenPeriods::standard, tokenDigits::standard, tokenAlgorithms::standard, i,
                                          secret(i), 0);
            if (!store.addToKeychain(*token, i))
                ADD_FAILURE() << "could not store token " << i;
        }
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Device> m_device;
    std::unique_ptr<OrvaneApp> m_app;
};
