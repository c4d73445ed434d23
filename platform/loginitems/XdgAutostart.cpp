#include "platform/loginitems/XdgAutostart.h"

#include "platform/loginitems/LoginItemLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

namespace {

// One argument of an Exec key: quoted when it holds a reserved character, with `"`, `` ` ``, `$` and `\` escaped
// inside the quotes; `%` doubled since it starts a field code.
QString quoteArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`=");
    QString escaped = argument;
    escaped.replace(u'%', QStringLiteral("%%"));
    const bool needsQuotes =
        escaped.isEmpty() || std::any_of(escaped.begin(), escaped.end(), [](QChar c) { return reserved.contains(c); });
    if (!needsQuotes)
        return escaped;
    QString quoted;
    for (const QChar c : escaped) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    return u'"' + quoted + u'"';
}

// A desktop-entry string value escapes the backslash itself once more.
QString escapeValue(const QString& value)
{
    QString escaped;
    for (const QChar c : value) {
        if (c == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else
            escaped += c;
    }
    return escaped;
}

// The keys of the [Desktop Entry] group; values as written (escapes are compared as they stand).
QHash<QString, QString> readEntryGroup(const QByteArray& text)
{
    QHash<QString, QString> keys;
    bool inGroup = false;
    for (const QByteArray& rawLine : text.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (inGroup && equals > 0)
            keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return keys;
}

} // namespace

XdgAutostart::XdgAutostart(QString configHome, QStringList command, QString entryName)
    : m_configHome(std::move(configHome)), m_command(std::move(command)), m_entryName(std::move(entryName))
{
}

QString XdgAutostart::userConfigHome()
{
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The base-directory rules ignore a relative path.
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return configured;
    return QDir::homePath() + QStringLiteral("/.config");
}

QString XdgAutostart::entryPath() const
{
    return m_configHome + QStringLiteral("/autostart/") + m_entryName + QStringLiteral(".desktop");
}

QString XdgAutostart::execLine() const
{
    QStringList quoted;
    for (const QString& argument : m_command)
        quoted << quoteArgument(argument);
    return escapeValue(quoted.join(u' '));
}

QByteArray XdgAutostart::entryText() const
{
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Orvane Launcher\n"
                                        "Comment=Opens Orvane when you log in\n"
                                        "Exec=%1\n"
                                        "Icon=orvane\n"
                                        "Terminal=false\n"
                                        "NoDisplay=true\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(execLine());
    return text.toUtf8();
}

std::optional<QString> XdgAutostart::setEnabled(bool enabled)
{
    const QString path = entryPath();
    if (!enabled) {
        QFile file(path);
        if (file.exists() && !file.remove()) {
            qCWarning(lcLoginItems) << "cannot remove the autostart entry:" << path << file.errorString();
            return QStringLiteral("%1: %2").arg(path, file.errorString());
        }
        return std::nullopt;
    }
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir) || !QFileInfo(dir).isDir()) {
        qCWarning(lcLoginItems) << "cannot create the autostart folder:" << dir;
        return QStringLiteral("%1: cannot create this folder").arg(dir);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(entryText()) < 0 || !file.commit()) {
        qCWarning(lcLoginItems) << "cannot write the autostart entry:" << path << file.errorString();
        return QStringLiteral("%1: %2").arg(path, file.errorString());
    }
    if (!isEnabled()) {
        qCWarning(lcLoginItems) << "the autostart entry does not read back as written:" << path;
        return QStringLiteral("%1: does not read back as written").arg(path);
    }
    return std::nullopt;
}

bool XdgAutostart::isEnabled() const
{
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QHash<QString, QString> keys = readEntryGroup(file.readAll());
    // Desktop settings switch an entry off in place with Hidden or the GNOME key rather than deleting it; an entry
    // that starts another program (an older install's path) does not start this one.
    return keys.value(QStringLiteral("Type")) == QLatin1String("Application") &&
           keys.value(QStringLiteral("Hidden")) != QLatin1String("true") &&
           keys.value(QStringLiteral("X-GNOME-Autostart-enabled")) != QLatin1String("false") &&
           keys.value(QStringLiteral("Exec")) == execLine();
}
