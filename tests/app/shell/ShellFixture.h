/*
 * Builds one AppContext for offscreen window tests from real shell objects and test doubles: a
 * defaults file in a temporary directory, a token model over a temporary device's keychain, a key
 * capture whose cache and keyboard the context shares, and stub services for the globals and the
 * cloud connector. Members are constructed in declaration order, so dir exists before defaults
 * opens its file and keys exists before keyCache and keyboard bind into it. Globals, connector and
 * context are built last, in the constructor body, because they refer to members above them. Tests
 * then read back what the navigator, the password owner and the pasteboard recorded.
 */
#pragma once

// The shell's shared objects over a throw-away defaults file, fake cloud services and a recording navigator, for
// offscreen window tests.
#include "app/shell/AppContext.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/Globals.h"
#include "app/shell/KeyCapture.h"
#include "app/shell/MainWindow.h"
#include "app/shell/NotificationSheet.h"
#include "app/shell/ShellNavigator.h"
#include "app/shell/iCloudConnector.h"
#include "core/common/Corekin.h"
#include "core/common/NativeAlert.h"
#include "core/storage/KeychainWrapper.h"
#include "core/storage/TokenTimer.h"
#include "core/storage/TokenUIModel.h"
#include "framework/preferences/BiometricLogin.h"
#include "framework/preferences/PasswordPrompt.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "platform/auth/Authenticator.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/events/NotificationCenter.h"
#include "platform/pasteboard/Pasteboard.h"
#include "platform/secrets/SecretBytes.h"
#include "tests/support/TempDevice.h"

#include <QApplication>
#include <QTemporaryDir>
#include <atomic>

// Navigator double that records navigation and counts activations, and answers key queries with
// fixed lists: Return and Search for the token page, nothing for any other page, and Up arrow for
// the selected page.
class RecordingNavigator final : public ShellNavigator
{
public:
    void navigate(ShellPage page, std::optional<int> tab, bool redirect) override
    {
        // Appends rather than replaces, so a test can check every page visited and read the latest
        // with last().
        pages.append(page);
        lastTab = tab;
        lastRedirect = redirect;
    }
    QList<Keycode> keysOf(ShellPage page) const override
    {
        return page == ShellPage::tokens ? QList<Keycode>{Keycode::returnKey, Keycode::search} : QList<Keycode>{};
    }
    QList<Keycode> selectedPageKeys() const override { return {Keycode::upArrow}; }
    void appDidBecomeActive() override { ++activations; }
    void appDidEnterBackground() override {}
    void focusContent() override {}
    void toggleSidebar() override {}
    // Records the welcome page as though navigated there, so an emptied list also shows up in
    // pages.
    void tokenListEmptied() override { pages.append(ShellPage::welcome); }

    QList<ShellPage> pages;
    std::optional<int> lastTab;
    bool lastRedirect = false;
    int activations = 0;
};

// The owner types the right password at once.
class OwnerAtTheKeyboard final : public PasswordPrompt, public Authenticator
{
public:
    // Answers synchronously, before ask returns, and counts each request; the lock test expects
    // exactly one request per login.
    void ask(const QString&, const QString&, Answer answer) override
    {
        ++requests;
        answer(QByteArray("owner's password"));
    }
    void close() override {}
    bool canAuthenticate() override { return true; }
    // Wipes the buffer the caller handed in and reports success whatever it held.
    AuthResult authenticate(QByteArray& password) override
    {
        SecretBytes::wipe(password);
        return AuthResult::success;
    }
    std::atomic<int> requests = 0;
};

// Keeps copied text in memory so a test can check whether a token code reached it; setSecretString
// always succeeds.
class MemoryPasteboard final : public Pasteboard
{
public:
    void clearContents() override { text.clear(); }
    bool setSecretString(const QString& value) override
    {
        text = value;
        return true;
    }
    QString string() const override { return text; }
    QString text;
};

struct ShellFixture
{
    // Every service is a stub that reports nothing loaded, no legacy tokens and a shown main
    // window, except stopCountdown, which has a real effect.
    ShellFixture()
    {
        // Past its first run: no keychain choice is waiting.
        defaults.set(QStringLiteral("isFirstRun"), 1);
        Globals::Services services;
        services.defaults = &defaults;
        services.tokensLoaded = [] { return qint64(0); };
        services.loadTokens = [] {};
        services.legacyTokensFound = [] { return false; };
        // Captures this, so it stops the timer of this fixture object.
        services.stopCountdown = [this] { timer.stop(); };
        services.mainWindowShown = [] { return true; };
        services.handleStateMessage = [] {};
        services.publishVersion = [] {};
        services.checkiOSVersion = [] {};
        // Created after services is filled, since Globals gets the defaults pointer through it.
        globals = std::make_unique<Globals>(std::move(services), Clock::system());
        // Twelve positional stubs, matched to the Services fields purely by their order in the
        // aggregate.
        iCloudConnector::Services cloud{[] { return false; },
                                        [] { return true; },
                                        [] {},
                                        [] { return false; },
                                        [] {},
                                        [] {},
                                        [] { return false; },
                                        [] { return false; },
                                        [] {},
                                        [] {},
                                        [] {},
                                        [] {}};
        connector = std::make_unique<iCloudConnector>(std::move(cloud), Clock::system());
        // The context holds references to the fixture's members and to the two objects built
        // above, so it is created last and is valid only while the fixture lives.
        context = std::make_unique<AppContext>(AppContext{Clock::system(), defaults, tokens, timer, keyCache, keyboard,
                                                          *globals, sheet, *connector, prefs, login, navigator});
    }

    // Tells the key filter about the delegate's windows, as the program does.
    void monitorKeys(AppDelegate& delegate) { keys.setState(delegate.keyState()); }

    // Declared first, so it is created before defaults and destroyed after it, together with the
    // file inside it.
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    MemoryPasteboard pasteboard;
    TempDevice device;
    Corekin root;
    NativeAlert alert;
    // Reads and writes the temporary device's keychain and copies codes to the memory pasteboard
    // instead of the system one.
    TokenUIModel tokens{{KeychainWrapper(device.keychain()), root, alert, Clock::system(), &pasteboard}};
    TokenTimer timer;
    KeyCapture keys;
    // References into keys, so keys must be declared above them.
    KeyCache& keyCache = keys.cache();
    KeyboardEvent& keyboard = keys.keyboard();
    NotificationSheet sheet;
    PreferencesUIModel prefs{defaults, nullptr, NotificationCenter::instance(), {}};
    OwnerAtTheKeyboard owner;
    // The same owner object serves as both the password prompt and the authenticator.
    BiometricLogin login{owner, owner, NotificationCenter::instance(), Clock::system()};
    RecordingNavigator navigator;
    std::unique_ptr<Globals> globals;
    std::unique_ptr<iCloudConnector> connector;
    std::unique_ptr<AppContext> context;
};
