#pragma once

// A private X server for tests that need a real display (tray host, global shortcut, clipboard across processes).
// Tests skip, with a message, when it cannot start.
#include "tests/support/WaitCeiling.h"

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

class XvfbServer
{
public:
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Starts Xvfb on a free display and waits until it answers; false (see error()) when it cannot.
    bool start(const QString& screen = QStringLiteral("1280x800x24"));
    [[nodiscard]] QString display() const { return m_display; }
    [[nodiscard]] QString error() const { return m_error; }
    // The environment of a program that should use this server.
    [[nodiscard]] QProcessEnvironment environment() const;

    // Runs a short helper (xdotool, xwininfo, xclip) against this display; its standard output, or none on failure.
    [[nodiscard]] std::optional<QString> run(const QString& program, const QStringList& arguments,
                                             int timeoutMs = waitCeilingMs) const;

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
    bool launch(const QString& xvfb, const QString& screen);
    static bool answers(const QString& display);
    void stop();

    std::unique_ptr<QProcess> m_server;
    QTemporaryDir m_frameBuffer;
    QString m_display;
    QString m_error;
};
