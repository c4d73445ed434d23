#pragma once

// A private X server for tests that need a real display (tray host, global shortcut, clipboard across processes).
// Tests skip, with a message, when it cannot start.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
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
                                             int timeoutMs = 10000) const;

private:
    std::unique_ptr<QProcess> m_server;
    QString m_display;
    QString m_error;
};
