/*
 * Sends libprotobuf's log lines to the orvane.messages.protobuf category: route installs forward
 * once per process, and forward writes info lines as info and every other level as a warning with
 * the source file and line.
 */
#include "messages/ProtobufLog.h"

#include <QLoggingCategory>
#include <google/protobuf/stubs/logging.h>
#include <mutex>

namespace {

Q_LOGGING_CATEGORY(lcProtobuf, "orvane.messages.protobuf")

// Protobuf names fields and places here, never the payload's values.
void forward(google::protobuf::LogLevel level, const char* filename, int line, const std::string& message)
{
    const QString text = QString::fromStdString(message);
    if (level == google::protobuf::LOGLEVEL_INFO)
        qCInfo(lcProtobuf).noquote() << text;
    else
        qCWarning(lcProtobuf).noquote() << text << QStringLiteral("(%1:%2)").arg(QString::fromUtf8(filename)).arg(line);
}

} // namespace

namespace ProtobufLog {

void route()
{
    static std::once_flag once;
    std::call_once(once, [] { google::protobuf::SetLogHandler(&forward); });
}

} // namespace ProtobufLog
