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

const QString ownerKey = QStringLiteral("X-Orvane-Profile");

} // namespace

XdgAutostart::XdgAutostart(QString configHome, QStringList command, QStringList environment, QString owner,
                           QString entryName)
    : m_configHome(std::move(configHome)), m_command(std::move(command)), m_environment(std::move(environment)),
      m_owner(std::move(owner)), m_entryName(std::move(entryName))
{
}

QString XdgAutostart::entryPath() const
{
    return m_configHome + QStringLiteral("/autostart/") + m_entryName + QStringLiteral(".desktop");
}

QString XdgAutostart::execLine() const
{
    QStringList arguments = m_command;
    // The variables go through env, which the desktop finds on the PATH like any program.
    if (!m_environment.isEmpty())
        arguments = QStringList{QStringLiteral("env")} + m_environment + m_command;
    QStringList quoted;
    for (const QString& argument : std::as_const(arguments))
        quoted << quoteArgument(argument);
    return escapeValue(quoted.join(u' '));
}

QByteArray XdgAutostart::entryText() const
{
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Orvane Launcher\n"
                                  "Comment=Opens Orvane when you log in\n"
                                  "Exec=%1\n"
                                  "Icon=orvane\n"
                                  "Terminal=false\n"
                                  "NoDisplay=true\n"
                                  "X-GNOME-Autostart-enabled=true\n")
                       .arg(execLine());
    if (!m_owner.isEmpty())
        text += ownerKey + u'=' + escapeValue(m_owner) + u'\n';
    return text.toUtf8();
}

std::optional<QHash<QString, QString>> XdgAutostart::readEntry() const
{
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return readEntryGroup(file.readAll());
}

std::optional<QString> XdgAutostart::otherOwner(const QHash<QString, QString>& keys) const
{
    // An entry that names no owner predates owners; whoever finds it may take it over.
    const QString owner = keys.value(ownerKey);
    if (owner.isEmpty() || owner == escapeValue(m_owner))
        return std::nullopt;
    return owner;
}

std::optional<QString> XdgAutostart::programProblem() const
{
    const QString program = m_command.value(0);
    const QFileInfo info(program);
    if (program.isEmpty() || !info.exists())
        return QStringLiteral("%1 does not exist; install Orvane together with its launcher")
            .arg(program.isEmpty() ? QStringLiteral("the launcher") : program);
    if (!info.isFile() || !info.isExecutable())
        return QStringLiteral("%1 is not an executable program").arg(program);
    return std::nullopt;
}

std::optional<QString> XdgAutostart::setEnabled(bool enabled)
{
    const QString path = entryPath();
    const auto existing = readEntry();
    if (const auto owner = existing ? otherOwner(*existing) : std::nullopt) {
        if (!enabled)
            return std::nullopt; // not ours to remove; this owner is not started at login either way
        qCWarning(lcLoginItems) << "the autostart entry belongs to another profile:" << path << *owner;
        return QStringLiteral("Another Orvane profile (%1) starts at login; untick it there first. Its entry: %2")
            .arg(*owner, path);
    }
    if (!enabled) {
        QFile file(path);
        if (file.exists() && !file.remove()) {
            qCWarning(lcLoginItems) << "cannot remove the autostart entry:" << path << file.errorString();
            return QStringLiteral("%1: %2").arg(path, file.errorString());
        }
        return std::nullopt;
    }
    if (const auto problem = programProblem()) {
        qCWarning(lcLoginItems).noquote() << "no autostart entry written:" << *problem;
        return *problem;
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
    const auto keys = readEntry();
    if (!keys || otherOwner(*keys))
        return false;
    // Desktop settings switch an entry off in place with Hidden or the GNOME key rather than deleting it; an entry
    // that starts another program (an older install's path), or a program that is gone, starts nothing of ours.
    return keys->value(QStringLiteral("Type")) == QLatin1String("Application") &&
           keys->value(QStringLiteral("Hidden")) != QLatin1String("true") &&
           keys->value(QStringLiteral("X-GNOME-Autostart-enabled")) != QLatin1String("false") &&
           keys->value(QStringLiteral("Exec")) == execLine() && !programProblem();
}
