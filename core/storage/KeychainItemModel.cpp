/*
 * Maps one generic-password item between keychain result dictionaries, JSON objects and pretty
 * JSON text. `fromAttributes` reads what a keychain query returned, and `encode`, `dictionary` and
 * `prettyJSON` all share the member list built by `members`. `decode` reads back only the four
 * descriptive texts.
 */
#include "core/storage/KeychainItemModel.h"

#include "core/common/JsonText.h"
#include "core/common/StringExt.h"
#include "core/common/UuidText.h"
#include "platform/keychain/SecItem.h"

// Missing attributes leave each field at its default: empty text, and 0 for `synchronizable`.
KeychainItemModel KeychainItemModel::fromAttributes(const QVariantMap& attributes)
{
    KeychainItemModel model;
    model.name = attributes.value(kSecAttrLabel).toString();
    model.kind = attributes.value(kSecAttrDescription).toString();
    model.account = attributes.value(kSecAttrAccount).toString();
    const QVariant comment = attributes.value(kSecAttrComment);
    // Only a real string is taken as the comment; a comment stored as bytes or as a number leaves
    // the field empty.
    if (comment.metaType().id() == QMetaType::QString)
        model.comment = comment.toString();
    const auto data = attributes.find(kSecValueData);
    if (data != attributes.end())
        model.password = StringExt::utf8Text(data->toByteArray()).value_or(notUtf8Password);
    const QVariant sync = attributes.value(kSecAttrSynchronizable);
    // Only a true boolean counts: an integer 1 or the text "true" still gives 0.
    model.synchronizable = sync.metaType().id() == QMetaType::Bool && sync.toBool() ? 1 : 0;
    return model;
}

namespace {

// The members in the order the pretty text shows them.
JsonText::Object members(const KeychainItemModel& model)
{
    // `id` goes out as upper-case UUID text and `synchronizable` as an integer, so a reader never
    // sees a `QUuid` value.
    return {{{QStringLiteral("id"), uuidText(model.id)},
             {QStringLiteral("name"), model.name},
             {QStringLiteral("kind"), model.kind},
             {QStringLiteral("account"), model.account},
             {QStringLiteral("comment"), model.comment},
             {QStringLiteral("password"), model.password},
             {QStringLiteral("synchronizable"), model.synchronizable}}};
}

} // namespace

QJsonObject KeychainItemModel::encode() const
{
    QJsonObject object;
    // Each variant is a text or an int, so `fromVariant` turns each into a JSON string or number.
    for (const auto& [key, value] : members(*this).members)
        object.insert(key, QJsonValue::fromVariant(value));
    return object;
}

// Each of the four keys must hold a string. A missing key, `null` or a number anywhere gives none,
// even when the other three are present. The id is a fresh UUID, and password and sync flag keep
// their defaults.
std::optional<KeychainItemModel> KeychainItemModel::decode(const QJsonObject& object)
{
    KeychainItemModel model;
    for (auto [key, field] :
         {std::pair{QStringLiteral("name"), &model.name}, std::pair{QStringLiteral("kind"), &model.kind},
          std::pair{QStringLiteral("account"), &model.account}, std::pair{QStringLiteral("comment"), &model.comment}}) {
        const QJsonValue value = object.value(key);
        if (!value.isString())
            return std::nullopt;
        *field = value.toString();
    }
    return model;
}

QVariantMap KeychainItemModel::dictionary() const
{
    return encode().toVariantMap();
}

// Shares `members` with `encode`, so the pretty text lists the same seven keys in the order
// `members` gives them.
QString KeychainItemModel::prettyJSON() const
{
    // Texts and an integer: the writer takes every member.
    return QString::fromUtf8(JsonText::write(QVariant::fromValue(members(*this)), JsonText::Style::pretty).value());
}
