#include "XvfbServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>
#include <QtEndian>
#include <optional>
#include <xcb/xcb.h>

namespace {

// Servers of parallel tests must not start or stop at the same time: one that gives up a display number, or ends,
// while another takes it can leave the other's display unreachable (seen as a window manager that cannot open it).
std::unique_ptr<QLockFile> lockServers()
{
    auto lock = std::make_unique<QLockFile>(QDir::temp().filePath(QStringLiteral("orvane-tests-xvfb.lock")));
    if (!lock->tryLock(waitCeilingMs))
        qWarning("Xvfb starts and stops unserialised: the lock stayed taken");
    return lock;
}

} // namespace

XvfbServer::XvfbServer() = default;

XvfbServer::~XvfbServer()
{
    stop();
}

bool XvfbServer::start(const QString& screen)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        m_error = QStringLiteral("Xvfb is not installed");
        return false;
    }
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (!launch(xvfb, screen))
            return false;
        if (answers(m_display))
            return true;
        qWarning("Xvfb named display %s, which does not answer; starting another", qPrintable(m_display));
        stop();
    }
    m_error = QStringLiteral("no Xvfb display answered");
    return false;
}

bool XvfbServer::launch(const QString& xvfb, const QString& screen)
{
    // The server picks a free display itself and names it once it accepts connections: parallel tests choosing
    // numbers on their own could both take one, and one of them then talks to the other's server.
    const auto lock = lockServers();
    m_server = std::make_unique<QProcess>();
    m_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server->start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                           QStringLiteral("0"), screen, QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                           QStringLiteral("-fbdir"), m_frameBuffer.path()});
    if (!m_server->waitForStarted(waitCeilingMs)) {
        m_error = m_server->errorString();
        return false;
    }
    const QDeadlineTimer deadline(waitCeilingMs);
    while (!m_server->canReadLine() && !deadline.hasExpired() && m_server->state() == QProcess::Running)
        m_server->waitForReadyRead(100);
    bool numbered = false;
    const int number = QString::fromLatin1(m_server->readLine()).trimmed().toInt(&numbered);
    if (!numbered) {
        m_error = QStringLiteral("Xvfb named no display");
        m_server->kill();
        m_server->waitForFinished(2000);
        return false;
    }
    m_display = QStringLiteral(":%1").arg(number);
    return true;
}

bool XvfbServer::answers(const QString& display)
{
    xcb_connection_t* connection = xcb_connect(display.toLatin1().constData(), nullptr);
    const bool connected = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return connected;
}

void XvfbServer::stop()
{
    if (!m_server || m_server->state() == QProcess::NotRunning)
        return;
    const auto lock = lockServers();
    m_server->terminate();
    if (!m_server->waitForFinished(5000))
        m_server->kill();
    m_server->waitForFinished(2000);
}

QProcessEnvironment XvfbServer::environment() const
{
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

std::optional<QString> XvfbServer::run(const QString& program, const QStringList& arguments, int timeoutMs) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::optional<XvfbServer::Screen> XvfbServer::screen() const
{
    // The frame buffer file is an X window dump: a big-endian header, a colour table, then the rows of pixels.
    QFile file(m_frameBuffer.filePath(QStringLiteral("Xvfb_screen0")));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 100)
        return std::nullopt;
    const auto field = [&bytes](int index) { return qFromBigEndian<quint32>(bytes.constData() + 4 * index); };
    const quint32 headerSize = field(0), width = field(4), height = field(5), lsbFirst = field(7) == 0;
    const quint32 bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
    const qsizetype start = qsizetype(headerSize) + 12 * qsizetype(colours);
    if (bitsPerPixel != 32 || width == 0 || bytes.size() < start + qsizetype(height) * bytesPerLine)
        return std::nullopt;
    Screen screen{int(width), int(height), {}};
    screen.rgb.reserve(qsizetype(width) * height);
    for (quint32 y = 0; y < height; ++y) {
        for (quint32 x = 0; x < width; ++x) {
            const char* pixel = bytes.constData() + start + qsizetype(y) * bytesPerLine + 4 * x;
            const quint32 value = lsbFirst ? qFromLittleEndian<quint32>(pixel) : qFromBigEndian<quint32>(pixel);
            screen.rgb.append(value & 0xffffffu);
        }
    }
    return screen;
}
