#pragma once

// A private X server for tests that need a real display (tray host, global shortcut, clipboard across processes),
// with the desktop around it a test asks for: a window manager, a tray host.
#include "tests/support/WaitCeiling.h"

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

// What a test's desktop has besides the X server.
struct XvfbDesktop
{
    QString screen = QStringLiteral("1280x800x24");
    // openbox: it places windows, hands the keyboard to new ones and answers the close key, as on a user's desktop.
    bool windowManager = false;
    // trayer along the top edge, right-aligned: a tray for Orvane's icon.
    bool tray = false;
    // The tray's strip kept free of windows, as a desktop's panel keeps its own: the window manager's free area
    // (its work area) begins below it. Needs the window manager.
    bool trayKeepsItsStrip = false;
};

class XvfbServer
{
public:
    using Desktop = XvfbDesktop;

    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Whether this machine can run a server at all; tests skip, with a message, when it cannot.
    [[nodiscard]] static bool installed();

    // Starts Xvfb on a free display with the desktop asked for, and returns once a new client can open the display
    // with every part of it up. A desktop that does not come up is replaced by a fresh one, a few times; false (see
    // error()) when none does.
    bool start(const Desktop& desktop = {});
    [[nodiscard]] QString display() const { return m_display; }
    [[nodiscard]] QString error() const { return m_error; }
    // The environment of a program that should use this server.
    [[nodiscard]] QProcessEnvironment environment() const;

    // Runs a short helper (xdotool, xwininfo, xclip) against this display; its standard output, or none on failure.
    [[nodiscard]] std::optional<QString> run(const QString& program, const QStringList& arguments,
                                             int timeoutMs = waitCeilingMs) const;
    // The windows an xdotool search finds, by its arguments after "search"; none when none matches.
    [[nodiscard]] QStringList windows(const QStringList& search) const;

    // Waits until the window manager has handled everything the server sent it before this call. A key binding of
    // its own (Alt+F4) is in place only then: it drops and takes back its bindings whenever the keyboard's map
    // changes, which the server does on a test's first key press and xdotool does to type a character the map lacks.
    // True at once without a window manager.
    bool windowManagerCaughtUp() const;

    // What the screen shows now, as 0xRRGGBB pixels row by row, read from the server's frame buffer. Tools that read
    // windows back through the protocol (xwd with several colour maps in use) can report black where the screen is
    // painted.
    struct Screen
    {
        int width = 0;
        int height = 0;
        QList<quint32> rgb;
        [[nodiscard]] quint32 at(int x, int y) const { return rgb.at(qsizetype(y) * width + x); }
    };
    [[nodiscard]] std::optional<Screen> screen() const;

private:
    enum class Attempt { up, retry, hopeless };
    Attempt bringUp(const QString& xvfb, const Desktop& desktop);
    Attempt launch(const QString& xvfb, const QString& screen);
    Attempt startHelper(QProcess& helper, const QString& program, const QStringList& arguments,
                        const std::function<bool()>& up);
    QString helperReport(const QProcess& helper) const;
    // Runs a program against this display to its end; false when it does not end in time.
    bool finish(QProcess& process, const QString& program, const QStringList& arguments, int timeoutMs) const;
    [[nodiscard]] bool answers() const;
    void stop();

    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_windowManager;
    std::unique_ptr<QProcess> m_tray;
    QTemporaryDir m_files;
    QString m_display;
    QString m_error;
};
