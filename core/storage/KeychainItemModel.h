#pragma once

// One generic-password item as a listing or a read returns it.
#include <QJsonObject>
#include <QString>
#include <QUuid>
#include <QVariantMap>
#include <optional>

struct KeychainItemModel
{
    QUuid id = QUuid::createUuid();
    QString name; // label
    QString kind; // description
    QString account;
    QString comment;  // empty when absent or not text
    QString password; // the value as UTF-8 text; "no pwd" when it is not UTF-8; empty without a value
    int synchronizable = 0;

    static inline const QString notUtf8Password = QStringLiteral("no pwd");

    // From a keychain result dictionary. A missing label, description or account reads as empty text.
    [[nodiscard]] static KeychainItemModel fromAttributes(const QVariantMap& attributes);

    // All seven keys; `id` as the upper-case UUID text, `synchronizable` as an integer.
    [[nodiscard]] QJsonObject encode() const;
    // Reads name, kind, account and comment (each a required text); the rest start afresh.
    [[nodiscard]] static std::optional<KeychainItemModel> decode(const QJsonObject& object);
    // The encoding as a dictionary, and as pretty-printed JSON text.
    [[nodiscard]] QVariantMap dictionary() const;
    [[nodiscard]] QString prettyJSON() const;
};
