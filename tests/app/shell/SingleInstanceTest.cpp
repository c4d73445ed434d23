// The single-instance socket: a later start hands over its request; a stale socket does not block the next start.
#include "app/shell/SingleInstance.h"

#include "tests/support/WaitCeiling.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cstring>
#include <future>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Each test gets its own fixture, so each has its own temporary folder and a socket path no other
// test has touched; the folder goes when the fixture does.
class SingleInstanceTest : public ::testing::Test
{
protected:
    // Forwarding blocks, so it runs on another thread while this one serves the socket.
    bool forwardWhileServing(const LaunchRequest& request)
    {
        // The lambda copies `path` and `request` when the thread starts, so the thread never reads
        // the fixture while this thread runs; the ALaterStart case sets `path` before calling
        // here.
        auto future =
            std::async(std::launch::async, [path = path, request] { return SingleInstance::forward(path, request); });
        // The listening end is served on this thread's event loop, so events must be processed
        // while `forward` waits for it. Without this loop, `forward` would get no answer. The loop
        // has no ceiling of its own and ends only when `forward` returns.
        while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return future.get();
    }

    QTemporaryDir dir;
    // Declared after `dir`, so the folder exists by the time this initialiser asks it for a file
    // path.
    QString path = dir.filePath(QStringLiteral("orvane.socket"));
};

TEST_F(SingleInstanceTest, ALaterStartHandsOverItsRequest)
{
    SingleInstance first(path);
    ASSERT_TRUE(first.listen());
    // The spy must exist before the hand-over, or the signal would go uncounted.
    QSignalSpy received(&first, &SingleInstance::requestReceived);

    LaunchRequest request;
    request.urls = {QStringLiteral("otpauth://totp/ACME:jo?secret=JBFHX9CSUMMI2IFV")};
    EXPECT_TRUE(forwardWhileServing(request));
    ASSERT_EQ(received.count(), 1);
    // The request must arrive unchanged: what was forwarded is what the signal carries.
    EXPECT_EQ(received.at(0).at(0).value<LaunchRequest>(), request);

    SingleInstance second(path);
    // The first instance still listens on `path`, so a second one must not take it over.
    EXPECT_FALSE(second.listen()) << "one instance per user";
}

TEST_F(SingleInstanceTest, AFirstStartListensInAFolderNotYetMade)
{
    const QString fresh = dir.filePath(QStringLiteral("profile/orvane.socket"));
    SingleInstance first(fresh);
    ASSERT_TRUE(first.listen());
    // 0x0077 covers every group and other permission bit, so any of them set on the new folder
    // fails this check.
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("profile"))).permissions() & 0x0077, 0) << "owner-only folder";

    // `forwardWhileServing` reads `path`, so it is pointed at the socket in the new folder.
    path = fresh;
    QSignalSpy received(&first, &SingleInstance::requestReceived);
    EXPECT_TRUE(forwardWhileServing(LaunchRequest{}));
    EXPECT_EQ(received.count(), 1);
}

TEST_F(SingleInstanceTest, NobodyListeningMeansNoHandOver)
{
    EXPECT_FALSE(SingleInstance::forward(path, LaunchRequest{}, 500));
}

TEST_F(SingleInstanceTest, AStaleSocketIsReplaced)
{
    // A socket file left by an instance that crashed: bound, never listened on, never removed.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Zero-initialised, so the bytes after the copied path supply the terminating NUL.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));
    // Binding creates the socket file, but with no listen a connection to it is refused, which is
    // what a stale file looks like.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(path));

    SingleInstance instance(path);
    // `listen` has to succeed despite the file already being there.
    EXPECT_TRUE(instance.listen());
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup), 0)
        << "only the user may connect";
}

TEST_F(SingleInstanceTest, AMalformedMessageIsDroppedWithoutAnAnswer)
{
    SingleInstance instance(path);
    ASSERT_TRUE(instance.listen());
    QSignalSpy received(&instance, &SingleInstance::requestReceived);
    QLocalSocket client;
    client.connectToServer(path);
    ASSERT_TRUE(client.waitForConnected(waitCeilingMs));
    client.write("not json\n");
    client.flush();
    // The server runs on this thread, so nothing is answered or closed until `wait` spins the
    // loop. Creating the spy after the write therefore misses nothing.
    QSignalSpy gone(&client, &QLocalSocket::disconnected);
    EXPECT_TRUE(gone.wait(waitCeilingMs));
    // The instance closes the connection without writing anything back.
    EXPECT_EQ(client.readAll(), QByteArray());
    EXPECT_EQ(received.count(), 0);
}

} // namespace
