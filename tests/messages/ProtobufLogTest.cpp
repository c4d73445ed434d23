// The protobuf library's complaints reach the project's log, not stderr.
#include "MigrationPayloads.h"

#include <QUrl>
#include <gtest/gtest.h>

using namespace MigrationPayloads;

namespace {

struct Logged
{
    QString category;
    QString text;
};
QList<Logged> logged;

void capture(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    logged.append({QString::fromUtf8(context.category), text});
}

TEST(ProtobufLog, InvalidUtf8InANameIsLoggedThroughTheProjectLog)
{
    // One entry: secret "hello", then a name whose bytes are not UTF-8, written by hand since the encoder would
    // complain itself.
    const QByteArray entry = QByteArray::fromHex("0a0568656c6c6f") + QByteArray::fromHex("1202fffe");
    const QByteArray bytes = QByteArray::fromHex("0a") + char(entry.size()) + entry;
    const QUrl url = rawURL(QStringLiteral("data=") + QString::fromLatin1(QUrl::toPercentEncoding(base64(bytes))));

    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    const Outcome outcome = decode(url);
    qInstallMessageHandler(previous);

    ASSERT_TRUE(std::holds_alternative<OTPProtobuf>(outcome));
    EXPECT_EQ(std::get<OTPProtobuf>(outcome), OTPProtobuf::DecodingError);
    ASSERT_EQ(logged.size(), 1) << "the parser's complaint, and nothing on stderr instead";
    EXPECT_EQ(logged.first().category, QStringLiteral("orvane.messages.protobuf"));
    EXPECT_TRUE(logged.first().text.contains(QStringLiteral("UTF-8"))) << logged.first().text.toStdString();
}

} // namespace
