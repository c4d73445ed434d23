#include "KeychainQueries.h"
#include "platform/keychain/SecItem.h"
#include "tests/support/TempDevice.h"
#include "tests/support/WaitCeiling.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <cstdio>
#include <gtest/gtest.h>

using namespace kq;

namespace {

constexpr int itemCount = 8;
constexpr int acknowledgedBeforeKill = 400;
const char* const writerFlag = "ORVANE_KEYCHAIN_CRASH_WRITER";

QString accountOf(int i)
{
    return QStringLiteral("item%1").arg(i);
}

// Value, comment and label of one generation of an item; a torn write would mix generations.
QVariantMap generation(int i, int gen)
{
    const QString tag = QStringLiteral("%1-%2").arg(i).arg(gen);
    return {{kSecValueData, QString(QStringLiteral("secret-") + tag).toUtf8()},
            {kSecAttrComment, QString(QStringLiteral("comment-") + tag)},
            {kSecAttrLabel, QString(QStringLiteral("label-") + tag)}};
}

bool synchronizable(int i)
{
    return i % 2 == 1;
}

// The child: rewrites every item generation after generation and reports each commit until it is killed. The flag
// carries the parent device's two folders, one per line.
[[noreturn]] void runWriter()
{
    const QStringList folders = qEnvironmentVariable(writerFlag).split(u'\n');
    Keychain kc(folders.value(0), folders.value(1), KeychainKey::Policy::fileOnly);
    for (int gen = 1;; ++gen) {
        for (int i = 0; i < itemCount; ++i) {
            if (SecItemUpdate(kc, item(accountOf(i), synchronizable(i)), generation(i, gen)) != errSecSuccess) {
                std::printf("fail %d %d\n", i, gen);
                std::fflush(stdout);
                std::_Exit(2);
            }
            std::printf("ack %d %d\n", i, gen);
            std::fflush(stdout);
        }
    }
}

TEST(KeychainCrash, WriterKilledMidStreamLeavesEveryItemWhole)
{
    if (qEnvironmentVariableIsSet(writerFlag))
        runWriter();

    TempDevice device;
    Keychain& kc = device.keychain();
    for (int i = 0; i < itemCount; ++i)
        ASSERT_EQ(SecItemAdd(kc, with(item(accountOf(i), synchronizable(i)), {})), errSecSuccess);
    for (int i = 0; i < itemCount; ++i)
        ASSERT_EQ(SecItemUpdate(kc, item(accountOf(i), synchronizable(i)), generation(i, 0)), errSecSuccess);

    QProcess writer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(writerFlag), device.home() + u'\n' + device.cloud());
    writer.setProcessEnvironment(env);
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=KeychainCrash.WriterKilledMidStreamLeavesEveryItemWhole")});
    ASSERT_TRUE(writer.waitForStarted());

    int acknowledged[itemCount] = {};
    int count = 0;
    bool failed = false;
    // The writer's test framework talks on the same channel; only its own lines count.
    auto take = [&](const QByteArray& line) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() != 3)
            return;
        if (parts[0] == "fail")
            failed = true;
        if (parts[0] != "ack")
            return;
        acknowledged[parts[1].toInt()] = parts[2].toInt();
        ++count;
    };
    while (count < acknowledgedBeforeKill && !failed) {
        if (!writer.canReadLine() && !writer.waitForReadyRead(waitCeilingMs))
            break;
        while (writer.canReadLine())
            take(writer.readLine());
    }
    writer.kill(); // SIGKILL: no destructors, no flush, possibly inside a transaction
    writer.waitForFinished();
    // Whatever it reported before it died was committed too.
    while (writer.canReadLine())
        take(writer.readLine());
    ASSERT_FALSE(failed) << "the writer failed to write";
    ASSERT_GE(count, acknowledgedBeforeKill) << "the writer stopped on its own";

    for (int i = 0; i < itemCount; ++i) {
        const auto [status, attrs] = read(kc, accountOf(i), synchronizable(i));
        ASSERT_EQ(status, errSecSuccess) << "item " << i;
        const QString value = QString::fromUtf8(attrs.value(kSecValueData).toByteArray());
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^secret-%1-(\\d+)$").arg(i)).match(value);
        ASSERT_TRUE(m.hasMatch()) << qPrintable(value);
        const int gen = m.captured(1).toInt();
        // Committed writes survive; the one in flight is either wholly there or wholly absent.
        EXPECT_TRUE(gen == acknowledged[i] || gen == acknowledged[i] + 1) << "item " << i << " at " << gen;
        EXPECT_EQ(attrs.value(kSecAttrComment).toString(), generation(i, gen).value(kSecAttrComment).toString());
        EXPECT_EQ(attrs.value(kSecAttrLabel).toString(), generation(i, gen).value(kSecAttrLabel).toString());
    }
    // The keychain still takes writes after the crash.
    EXPECT_EQ(add(kc, QStringLiteral("after"), false, "v"), errSecSuccess);
    EXPECT_EQ(add(kc, QStringLiteral("after"), true, "v"), errSecSuccess);
}

} // namespace
