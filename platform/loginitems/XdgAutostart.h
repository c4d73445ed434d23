#pragma once

// A login item as an XDG autostart entry, <config home>/autostart/<name>.desktop, which every desktop session runs
// at login.
#include "platform/loginitems/LoginItem.h"

#include <QHash>
#include <QStringList>

class XdgAutostart final : public LoginItem
{
public:
    static inline const QString launcherEntryName = QStringLiteral("orvane-launcher");

    // `configHome` is the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config); `command` the program
    // (an absolute path) with its arguments that a login starts, and `environment` the "NAME=value" pairs it starts
    // with. `owner` names whose entry it is; the name is kept in the entry, and an entry another owner wrote is
    // neither replaced nor removed.
    XdgAutostart(QString configHome, QStringList command, QStringList environment = {}, QString owner = {},
                 QString entryName = launcherEntryName);

    std::optional<QString> setEnabled(bool enabled) override;
    // The entry is this owner's, as written, not switched off by the desktop, and its program can be run.
    [[nodiscard]] bool isEnabled() const override;

    [[nodiscard]] QString entryPath() const;
    // The file's text as written; the command quoted as the desktop-entry format asks.
    [[nodiscard]] QByteArray entryText() const;

private:
    [[nodiscard]] QString execLine() const;
    // The keys of the entry now on disk; none when there is no readable entry.
    [[nodiscard]] std::optional<QHash<QString, QString>> readEntry() const;
    // The owner the entry on disk names when that is not this one.
    [[nodiscard]] std::optional<QString> otherOwner(const QHash<QString, QString>& keys) const;
    // Why the program cannot be started at login; none when it can.
    [[nodiscard]] std::optional<QString> programProblem() const;

    QString m_configHome;
    QStringList m_command;
    QStringList m_environment;
    QString m_owner;
    QString m_entryName;
};
