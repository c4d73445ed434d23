#pragma once

// A preferences window over a throw-away defaults file, with a login check whose answers the test decides. The
// model can be restarted over the same file, as a new run of Orvane would.
#include "app/preferences/PreferencesEnvironment.h"
#include "app/preferences/PreferencesView.h"
#include "app/preferences/prefsBlocker.h"
#include "app/shell/KeyCache.h"
#include "app/shell/NotificationSheet.h"
#include "framework/preferences/BiometricLogin.h"
#include "framework/preferences/PasswordPrompt.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "platform/auth/Authenticator.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/events/NotificationCenter.h"
#include "tests/support/FakeAuthenticator.h"
#include "tests/support/FakeClock.h"
#include "tests/support/WaitCeiling.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// Answers each question from the script: a password, or none for Cancel. An empty script cancels.
class ScriptedPrompt final : public PasswordPrompt
{
public:
    std::deque<std::optional<QByteArray>> script;
    QStringList reasons;

    void ask(const QString& reason, const QString&, Answer answer) override
    {
        reasons << reason;
        std::optional<QByteArray> next;
        if (!script.empty()) {
            next = script.front();
            script.pop_front();
        }
        answer(std::move(next));
    }
    void close() override {}
};

struct PrefsFixture
{
    QTemporaryDir dir;
    UserDefaults defaults{dir.path() + QStringLiteral("/defaults.json")};
    FakeClock clock;
    FakeAuthenticator authenticator;
    ScriptedPrompt prompt;
    BiometricLogin login{authenticator, prompt, NotificationCenter::instance(), clock};
    prefsBlocker blocker;
    NotificationSheet sheet;
    KeyCache keyCache;
    std::unique_ptr<PreferencesUIModel> prefs = makeModel();

    int mainWindowShown = 0;
    int mainKeysRestored = 0;
    QStringList coreDeviceNames;
    QList<QKeySequence> grabs;
    GlobalHotkey::Result grabResult = GlobalHotkey::Result::registered;
    bool desktopGrabs = true;
    bool accountUsable = true;
    bool keyringRefused = false;

    std::unique_ptr<QWidget> window;
    PreferencesView* view = nullptr;

    std::unique_ptr<PreferencesUIModel> makeModel()
    {
        return std::make_unique<PreferencesUIModel>(defaults, nullptr, NotificationCenter::instance(),
                                                    KeychainSwitchHooks{});
    }

    PreferencesEnvironment env()
    {
        PreferencesEnvironment env{*prefs, login, blocker, sheet, defaults, clock, &keyCache};
        env.restoreMainKeys = [this] { ++mainKeysRestored; };
        env.showMainWindow = [this] { ++mainWindowShown; };
        env.setCoreDeviceName = [this](const QString& name) { coreDeviceNames << name; };
        if (desktopGrabs)
            env.grabShortcut = [this](const QKeySequence& sequence) {
                grabs << sequence;
                return grabResult;
            };
        env.cloudFolder = dir.path() + QStringLiteral("/cloud");
        env.accountStatus = [this] {
            return std::optional(accountUsable ? CKAccountStatus::available : CKAccountStatus::noAccount);
        };
        env.isAccountUsable = [this] { return accountUsable; };
        env.keyringRefused = [this] { return keyringRefused; };
        return env;
    }

    // The window as the application shows it, on its current page.
    PreferencesView& open()
    {
        if (!window) {
            window = std::make_unique<QWidget>(nullptr, Qt::Window);
            window->setObjectName(QStringLiteral("prefsWindow"));
            auto* layout = new QVBoxLayout(window.get());
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSizeConstraint(QLayout::SetFixedSize);
            view = new PreferencesView(env(), window.get());
            layout->addWidget(view);
            window->resize(360, 600);
        }
        window->show();
        // Laid out, so clicks land where the controls are.
        if (!QTest::qWaitForWindowExposed(window.get(), waitCeilingMs))
            ADD_FAILURE() << "the preferences window never came up";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return *view;
    }

    PreferencesView& openAt(prefsSwitcher page)
    {
        prefs->setSelectedMenu(page);
        return open();
    }

    // A new run over the same defaults file: the window and the model are built again.
    void restart()
    {
        window.reset();
        view = nullptr;
        prefs.reset();
        prefs = makeModel();
    }

    template <typename T> T* find(const QString& name) const { return window ? window->findChild<T*>(name) : nullptr; }
    // What a fresh read of the defaults file holds.
    QVariant stored(const QString& key) const { return UserDefaults(defaults.path()).object(key); }
};
