#pragma once

// The token list's one road to the user's other devices. The cloud layer installs the sender that turns these
// fields into its change message; until one is installed a change is not announced and nothing says it was.
#include <QString>
#include <functional>

struct ListChangeMessage
{
    // The message types a list change sends, as their wire texts.
    static inline const QString added = QStringLiteral("new");
    static inline const QString edited = QStringLiteral("edit");
    static inline const QString deleted = QStringLiteral("delete");
    static inline const QString reordered = QStringLiteral("drop");

    QString senderID;
    QString deviceName;
    QString type;
    QString text; // issuer (user) of the token changed, empty when no single token is meant
    qint64 count = 1;
    QString hashCheck; // the list hash after the change; empty when there is none to wait for
};

using ChangeMessageSender = std::function<void(const ListChangeMessage&)>;
