#pragma once

// Every log line of the process while it lives, from any thread, with the categories named in `rules` switched on
// ("orvane.core.token.info=true"); the rules go back to none at its end.
#include <QLoggingCategory>
#include <QMutex>
#include <QStringList>

class LogCapture
{
public:
    explicit LogCapture(const QString& rules = {})
    {
        lines().clear();
        m_previous = qInstallMessageHandler(&LogCapture::handler);
        if (!rules.isEmpty())
            QLoggingCategory::setFilterRules(rules);
    }
    ~LogCapture()
    {
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(m_previous);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] static QStringList& lines()
    {
        static QStringList all;
        return all;
    }
    [[nodiscard]] static QStringList taken()
    {
        const QMutexLocker lock(&mutex());
        return lines();
    }
    // The lines that hold `part`.
    [[nodiscard]] static QStringList matching(const QString& part) { return taken().filter(part); }

private:
    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }
    static void handler(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        const QMutexLocker lock(&mutex());
        lines().append(message);
    }

    QtMessageHandler m_previous = nullptr;
};
