#pragma once

// The one JSON writer of the core library. Other devices hash its compact output, so its bytes are a wire format:
// keys sorted by code point, no white space, "/" written as "\/", control characters as \b \f \n \r \t or \u00xx,
// everything else as itself in UTF-8. The pretty form indents by two spaces and writes "key" : value.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

namespace JsonText {

enum class Style {
    pretty,        // members in their given order, one per line
    compactSorted, // no white space, object keys sorted by code point
};

// An object whose members are written in the order given (sorted anyway in the compact style).
struct Object
{
    QList<std::pair<QString, QVariant>> members;
};

// Writes a JSON value held in a QVariant: QVariantMap / QVariantHash / Object (objects), QVariantList / QStringList
// (arrays), QString, bool, integers, finite doubles, and null (std::nullptr_t or QJsonValue null); QJsonValue,
// QJsonObject and QJsonArray too. Anything else (a QUuid, a QByteArray, NaN) cannot be written: none.
[[nodiscard]] std::optional<QByteArray> write(const QVariant& value, Style style);

// A text-to-text dictionary in the compact style; cannot fail.
[[nodiscard]] QByteArray writeCompact(const QMap<QString, QString>& dictionary);

} // namespace JsonText

Q_DECLARE_METATYPE(JsonText::Object)
