/*
 * Keeps one running instance per socket path. The first start listens on a user-only local socket;
 * a later start sends its LaunchRequest as one line and waits for a receipt line. For each
 * connection the server reads one line, decodes it, replies, disconnects and then emits
 * requestReceived. Accepted sockets delete themselves on disconnect, and a timer aborts any that
 * stay open too long.
 */
#include "app/shell/SingleInstance.h"

#include "app/AppLog.h"
#include "platform/folders/Folders.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

namespace {

// Compared byte for byte with readLine's result, which keeps the trailing newline.
const QByteArray receipt = QByteArrayLiteral("ok\n");
constexpr int readTimeoutMs = 3000;

bool answers(const QString& path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    // A connection within 500 ms means a live instance; anything else leaves the path free or
    // stale.
    return probe.waitForConnected(500);
}

} // namespace

QString SingleInstance::defaultSocketPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/orvane.socket");
}

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), m_socketPath(std::move(socketPath))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::forward(const QString& socketPath, const LaunchRequest& request, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    // Each wait gets its own timeoutMs, so the whole exchange can take longer than timeoutMs.
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(request.encode());
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // Waits until a whole line has arrived; a timeout or a closed connection gives false.
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    return socket.readLine() == receipt;
}

bool SingleInstance::listen()
{
    // Listening with access options replaces whatever is at the path, so ask first whether someone answers there.
    if (answers(m_socketPath))
        return false;
    // A first start on a fresh profile listens before the device has made the profile's folder.
    if (!Folders::ensurePrivateDir(QFileInfo(m_socketPath).path()))
        return false;
    m_server = new QLocalServer(this);
    // Only the current user may connect to the socket.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        // Any error but "address in use" fails, and so does that error when someone has started
        // answering in the meantime.
        if (m_server->serverError() != QAbstractSocket::AddressInUseError || answers(m_socketPath)) {
            qCWarning(lcApp) << "cannot listen on" << m_socketPath << m_server->errorString();
            return false;
        }
        // Left behind by an instance that did not end cleanly.
        QLocalServer::removeServer(m_socketPath);
        if (!m_server->listen(m_socketPath)) {
            qCWarning(lcApp) << "cannot listen on" << m_socketPath << m_server->errorString();
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // The disconnect handler owns the socket's lifetime; the timer holds a QPointer because
        // the socket may already be deleted when it fires.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QPointer<QLocalSocket> guard(socket);
        // A client that never finishes its line is dropped instead of being held open.
        QTimer::singleShot(readTimeoutMs, socket, [guard] {
            if (guard)
                guard->abort();
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A partial line waits for more bytes, unless it already exceeds the message limit.
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > LaunchRequest::maxMessageBytes)
                    socket->abort();
                return;
            }
            // Only the first line is decoded; anything after it is never read.
            const auto request = LaunchRequest::decode(socket->readLine());
            if (!request) {
                qCWarning(lcApp) << "ignored a malformed message on the instance socket";
                socket->abort();
                return;
            }
            // The receipt is sent and the connection closed before the signal, so the forwarding
            // start gets its answer without waiting on the handlers.
            socket->write(receipt);
            socket->flush();
            socket->disconnectFromServer();
            Q_EMIT requestReceived(*request);
        });
    }
}
