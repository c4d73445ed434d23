#include "core/storage/KeychainItemModel.h"

#include "core/common/StringExt.h"
#include "core/common/UuidText.h"
#include "platform/keychain/SecItem.h"

#include <QJsonDocument>

KeychainItemModel KeychainItemModel::fromAttributes(const QVariantMap& attributes)
{
    KeychainItemModel model;
    model.name = attributes.value(kSecAttrLabel).toString();
    model.kind = attributes.value(kSecAttrDescription).toString();
    model.account = attributes.value(kSecAttrAccount).toString();
    const QVariant comment = attributes.value(kSecAttrComment);
    if (comment.metaType().id() == QMetaType::QString)
        model.comment = comment.toString();
    const auto data = attributes.find(kSecValueData);
    if (data != attributes.end())
        model.password = StringExt::utf8Text(data->toByteArray()).value_or(notUtf8Password);
    const QVariant sync = attributes.value(kSecAttrSynchronizable);
    model.synchronizable = sync.metaType().id() == QMetaType::Bool && sync.toBool() ? 1 : 0;
    return model;
}

QJsonObject KeychainItemModel::encode() const
{
    return {{QStringLiteral("id"), uuidText(id)},
            {QStringLiteral("name"), name},
            {QStringLiteral("kind"), kind},
            {QStringLiteral("account"), account},
            {QStringLiteral("comment"), comment},
            {QStringLiteral("password"), password},
            {QStringLiteral("synchronizable"), synchronizable}};
}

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

QString KeychainItemModel::prettyJSON() const
{
    return QString::fromUtf8(QJsonDocument(encode()).toJson(QJsonDocument::Indented));
}
