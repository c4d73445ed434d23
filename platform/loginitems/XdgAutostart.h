#pragma once

// A login item as an XDG autostart entry, <config home>/autostart/<name>.desktop, which every desktop session runs
// at login.
#include "platform/loginitems/LoginItem.h"

#include <QStringList>

class XdgAutostart final : public LoginItem
{
public:
    static inline const QString launcherEntryName = QStringLiteral("orvane-launcher");

    // `configHome` is the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config); `command` the program
    // with its arguments that a login starts.
    XdgAutostart(QString configHome, QStringList command, QString entryName = launcherEntryName);

    std::optional<QString> setEnabled(bool enabled) override;
    [[nodiscard]] bool isEnabled() const override;

    [[nodiscard]] QString entryPath() const;
    // The file's text as written; the command quoted as the desktop-entry format asks.
    [[nodiscard]] QByteArray entryText() const;

    // The user's configuration folder as the XDG base directories define it.
    static QString userConfigHome();

private:
    [[nodiscard]] QString execLine() const;

    QString m_configHome;
    QStringList m_command;
    QString m_entryName;
};
