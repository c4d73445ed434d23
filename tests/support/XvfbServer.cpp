#include "XvfbServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>
#include <cstdlib>
#include <optional>
#include <xcb/xcb.h>

namespace {

// Fresh desktops a test may go through before it gives up: one that fails to come up is the machine's bad moment,
// not what the test is about.
constexpr int attempts = 3;

void end(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(2000);
}

} // namespace

XvfbServer::XvfbServer() = default;

XvfbServer::~XvfbServer()
{
    stop();
}

bool XvfbServer::installed()
{
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty();
}

bool XvfbServer::start(const Desktop& desktop)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        m_error = QStringLiteral("Xvfb is not installed");
        return false;
    }
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        const Attempt outcome = bringUp(xvfb, desktop);
        if (outcome == Attempt::up)
            return true;
        stop();
        if (outcome == Attempt::hopeless)
            return false;
        qWarning("The test's desktop on %s did not come up (%s); starting a fresh one", qPrintable(m_display),
                 qPrintable(m_error));
    }
    m_error = QStringLiteral("no desktop came up in %1 attempts; the last: %2").arg(attempts).arg(m_error);
    return false;
}

XvfbServer::Attempt XvfbServer::bringUp(const QString& xvfb, const Desktop& desktop)
{
    if (const Attempt launched = launch(xvfb, desktop.screen); launched != Attempt::up)
        return launched;
    if (!answers()) {
        m_error = QStringLiteral("Xvfb named display %1, which does not answer").arg(m_display);
        return Attempt::retry;
    }
    if (desktop.windowManager) {
        m_windowManager = std::make_unique<QProcess>();
        const Attempt managed =
            startHelper(*m_windowManager, QStringLiteral("openbox"), {QStringLiteral("--sm-disable")}, [this] {
                const auto out =
                    run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
                return out && out->contains(QStringLiteral("window id"));
            });
        if (managed != Attempt::up)
            return managed;
        // The first key press changes the keyboard's map; here, before a test's own keys, that reload races nothing.
        if (!run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("shift")}) ||
            !windowManagerCaughtUp()) {
            m_error = QStringLiteral("the window manager did not answer after a first key press");
            return Attempt::retry;
        }
    }
    if (desktop.tray) {
        m_tray = std::make_unique<QProcess>();
        QStringList arguments{QStringLiteral("--edge"),        QStringLiteral("top"),
                              QStringLiteral("--align"),       QStringLiteral("right"),
                              QStringLiteral("--widthtype"),   QStringLiteral("request"),
                              QStringLiteral("--height"),      QStringLiteral("24"),
                              QStringLiteral("--transparent"), QStringLiteral("false")};
        // trayer reserves no strip unless told to, whatever its help says.
        if (desktop.trayKeepsItsStrip)
            arguments << QStringLiteral("--SetPartialStrut") << QStringLiteral("true");
        const Attempt hosted =
            startHelper(*m_tray, QStringLiteral("trayer"), arguments, [this, strip = desktop.trayKeepsItsStrip] {
                if (windows({QStringLiteral("--class"), QStringLiteral("trayer")}).isEmpty())
                    return false;
                if (!strip)
                    return true;
                // Up once the window manager's free area leaves the strip out: "_NET_WORKAREA(CARDINAL) = 0, 24, ...".
                const auto area =
                    run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
                return area && area->section(u'=', 1).section(u',', 1, 1).trimmed() == QLatin1String("24");
            });
        if (hosted != Attempt::up)
            return hosted;
    }
    // What the test starts next is a new client too: the display must take one with the desktop in place.
    if (!answers()) {
        m_error = QStringLiteral("display %1 took no new client once its desktop was up").arg(m_display);
        return Attempt::retry;
    }
    return Attempt::up;
}

XvfbServer::Attempt XvfbServer::launch(const QString& xvfb, const QString& screen)
{
    // The server picks a free display itself and names it once it accepts connections: parallel tests choosing
    // numbers on their own could both take one, and one of them then talks to the other's server. Its abstract socket
    // is what makes a number taken, and clients try it first, so a socket file another server leaves or removes does
    // not matter. Without -noreset the server resets whenever its last client leaves (our own probe, or a short-lived
    // xprop) and drops a client still connecting, such as the window manager: "Failed to open the display".
    m_server = std::make_unique<QProcess>();
    m_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server->start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                           QStringLiteral("-screen"), QStringLiteral("0"), screen, QStringLiteral("-nolisten"),
                           QStringLiteral("tcp"), QStringLiteral("-fbdir"), m_files.path()});
    if (!m_server->waitForStarted(waitCeilingMs)) {
        m_error = m_server->errorString();
        return Attempt::hopeless;
    }
    const QDeadlineTimer deadline(waitCeilingMs);
    while (!m_server->canReadLine() && !deadline.hasExpired() && m_server->state() == QProcess::Running)
        m_server->waitForReadyRead(100);
    bool numbered = false;
    const int number = QString::fromLatin1(m_server->readLine()).trimmed().toInt(&numbered);
    if (!numbered) {
        m_error = QStringLiteral("Xvfb named no display");
        return Attempt::retry;
    }
    m_display = QStringLiteral(":%1").arg(number);
    return Attempt::up;
}

XvfbServer::Attempt XvfbServer::startHelper(QProcess& helper, const QString& program, const QStringList& arguments,
                                            const std::function<bool()>& up)
{
    // Its output goes to a file: left in a pipe nobody reads, it could fill and stall the helper, and it is what tells
    // why a helper did not come up.
    helper.setProcessEnvironment(environment());
    helper.setProcessChannelMode(QProcess::MergedChannels);
    helper.setStandardOutputFile(m_files.filePath(program + QStringLiteral(".log")));
    helper.start(program, arguments);
    if (!helper.waitForStarted(waitCeilingMs)) {
        m_error = program + QStringLiteral(" does not start (scripts/setup installs it): ") + helper.errorString();
        return Attempt::hopeless;
    }
    // Waiting on once it has exited would only hide why.
    const QDeadlineTimer deadline(waitCeilingMs);
    while (!deadline.hasExpired() && helper.state() == QProcess::Running && !helper.waitForFinished(1)) {
        if (up())
            return Attempt::up;
        QThread::msleep(50); // polling interval; the condition decides
    }
    m_error = program + QStringLiteral(" did not come up: ") + helperReport(helper);
    return Attempt::retry;
}

QString XvfbServer::helperReport(const QProcess& helper) const
{
    const QString state = helper.state() == QProcess::NotRunning
                              ? QStringLiteral("exited (%1, code %2)")
                                    .arg(helper.exitStatus() == QProcess::NormalExit ? QStringLiteral("normally")
                                                                                     : QStringLiteral("crashed"))
                                    .arg(helper.exitCode())
                              : QStringLiteral("still running");
    QFile log(m_files.filePath(helper.program() + QStringLiteral(".log")));
    const QString output = log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
    return state + QStringLiteral("; its output:\n") + output;
}

bool XvfbServer::answers() const
{
    xcb_connection_t* connection = xcb_connect(m_display.toLatin1().constData(), nullptr);
    const bool connected = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return connected;
}

bool XvfbServer::windowManagerCaughtUp() const
{
    if (!m_windowManager)
        return true;
    // A window manager answers a request for frame extents by setting them on the window at once, and it reads what
    // the server sends it in order: once they are set, all that came before has been handled.
    xcb_connection_t* connection = xcb_connect(m_display.toLatin1().constData(), nullptr);
    const auto disconnect = qScopeGuard([connection] { xcb_disconnect(connection); });
    if (xcb_connection_has_error(connection))
        return false;
    const auto atom = [connection](const char* name) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, qstrlen(name), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return value;
    };
    const xcb_atom_t request = atom("_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom("_NET_FRAME_EXTENTS");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_window_t probe = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = probe;
    message.type = request;
    const QDeadlineTimer deadline(waitCeilingMs);
    while (!deadline.hasExpired()) {
        // Sent again now and then: a window manager still starting up may drop what came before its start.
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        for (int poll = 0; poll < 10; ++poll) {
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, probe, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
            const bool set = reply && reply->value_len == 4;
            free(reply);
            if (set)
                return true;
            QThread::msleep(20); // polling interval; the property decides
        }
    }
    return false;
}

void XvfbServer::stop()
{
    for (auto* process : {&m_tray, &m_windowManager, &m_server}) {
        if (*process)
            end(**process);
        process->reset();
    }
}

QProcessEnvironment XvfbServer::environment() const
{
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

bool XvfbServer::finish(QProcess& process, const QString& program, const QStringList& arguments, int timeoutMs) const
{
    process.setProcessEnvironment(environment());
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    return true;
}

std::optional<QString> XvfbServer::run(const QString& program, const QStringList& arguments, int timeoutMs) const
{
    QProcess process;
    if (!finish(process, program, arguments, timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList XvfbServer::windows(const QStringList& search) const
{
    // xdotool walks the whole tree, and a window that goes meanwhile (a tooltip, a sheet, a frame's part) stops it
    // with an X error and no match, even for windows that stand all along: such a walk is made again.
    const QDeadlineTimer deadline(waitCeilingMs);
    for (;;) {
        QProcess process;
        if (!finish(process, QStringLiteral("xdotool"), QStringList{QStringLiteral("search")} + search, waitCeilingMs))
            return {};
        const bool interrupted = process.readAllStandardError().contains("X Error of failed request");
        if (!interrupted || deadline.hasExpired())
            return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
}

std::optional<XvfbServer::Screen> XvfbServer::screen() const
{
    // The frame buffer file is an X window dump: a big-endian header, a colour table, then the rows of pixels.
    QFile file(m_files.filePath(QStringLiteral("Xvfb_screen0")));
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
