#include "XvfbServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtEndian>
#include <optional>

XvfbServer::XvfbServer() = default;

XvfbServer::~XvfbServer()
{
    if (m_server && m_server->state() != QProcess::NotRunning) {
        m_server->terminate();
        if (!m_server->waitForFinished(5000))
            m_server->kill();
        m_server->waitForFinished(2000);
    }
}

bool XvfbServer::start(const QString& screen)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        m_error = QStringLiteral("Xvfb is not installed");
        return false;
    }
    // Parallel tests pick displays at random; a display already in use makes Xvfb exit, and the next one is tried.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int number = 100 + QRandomGenerator::global()->bounded(800);
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
        if (QFileInfo::exists(socket) || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            continue;
        m_display = QStringLiteral(":%1").arg(number);
        m_server = std::make_unique<QProcess>();
        m_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server->start(xvfb,
                        {m_display, QStringLiteral("-screen"), QStringLiteral("0"), screen, QStringLiteral("-nolisten"),
                         QStringLiteral("tcp"), QStringLiteral("-fbdir"), m_frameBuffer.path()});
        if (!m_server->waitForStarted(5000)) {
            m_error = m_server->errorString();
            return false;
        }
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && m_server->state() == QProcess::Running) {
            if (QFileInfo::exists(socket) && run(QStringLiteral("xdpyinfo"), {}, 3000))
                return true;
            m_server->waitForFinished(50); // returns early when the server gives up on this display
        }
        m_server->kill();
        m_server->waitForFinished(2000);
    }
    m_error = QStringLiteral("no X display could be started");
    return false;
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
