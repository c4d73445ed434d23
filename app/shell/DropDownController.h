#pragma once

// Opens and closes the drop-down window. Every way of closing it (toggle, Escape, pointer leaving, a header button,
// the application losing the focus) goes through close(), so the countdown, "toolbarClose" and isShown(), which gives
// the drop-down its own blocked keys, always agree with what is on screen.
#include <QObject>
#include <functional>

class DropDownController : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DropDownController)

public:
    // Who asked: a click on the tray icon and the global shortcut (or --toggle) also close the other windows; a
    // request from inside the application does not.
    // While a question waits in the main window, those two bring it forward instead: the question stays with its
    // window, and the drop-down never shows a keychain the user has not chosen yet.
    enum class Sender { trayIcon, shortcut, application };

    // What the controller drives; the application wires real windows, tests a fake.
    struct Windows
    {
        std::function<void()> show; // place, raise and focus the drop-down
        std::function<void()> hide;
        std::function<void()> closeOtherWindows; // main, Preferences and About
        // The main window holds a question the user must answer first (the first run's keychain, the cloud
        // account), and the one that brings that window and its question forward.
        std::function<bool()> questionWaiting;
        std::function<void()> showQuestion;
    };
    struct Hooks
    {
        std::function<void()> stopNoInteractionTimer;
        std::function<void(const QString&)> post; // "toolbarOpen", "toolbarClose"
    };

    DropDownController(Windows windows, Hooks hooks, QObject* parent = nullptr);

    void toggle(Sender sender);
    void open(Sender sender);
    void close();

    // `menuBarItemShown`: the drop-down is showing.
    [[nodiscard]] bool isShown() const { return m_shown; }

Q_SIGNALS:
    void shownChanged(bool shown);

private:
    Windows m_windows;
    Hooks m_hooks;
    bool m_shown = false;
};
