/*
 * Builds the two things shown for a JSON token entry that was left out: a name for it and the
 * first reason found against it. `label` prefers the token name made from "Issuer" and "Username"
 * and otherwise falls back to the entry's 1-based position, plus the file when one is given.
 * `fault` runs a fixed series of checks and returns the first one that fails, so the order of the
 * checks decides which reason the user sees. It ends in a general reason when every check passes.
 */
#include "framework/importexport/JsonTokenEntry.h"

#include "core/common/UuidText.h"
#include "core/token/TokenName.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <cmath>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("JsonTokenEntry", text);
}

bool isStorableText(const QJsonValue& value)
{
    return value.isString() && QStringView(value.toString()).isValidUtf16();
}

bool isWholeNumber(const QJsonValue& value)
{
    const double number = value.toDouble();
    return value.isDouble() && std::isfinite(number) && std::trunc(number) == number;
}

} // namespace

namespace JsonTokenEntry {

QString label(const QJsonValue& entry, qsizetype position, const QString& file)
{
    const QJsonObject object = entry.toObject();
    const QJsonValue issuer = object.value(u"Issuer");
    const QJsonValue username = object.value(u"Username");
    // Either field alone is enough: a missing or non-text partner reads as empty through
    // `toString`. A non-object entry becomes an empty object and so falls through to its position.
    if (isStorableText(issuer) || isStorableText(username))
        return TokenName::of(issuer.toString(), username.toString()).label();
    return file.isEmpty() ? tr("Entry %1").arg(position) : tr("Entry %1 of %2").arg(position).arg(file);
}

QString fault(const QJsonValue& entry)
{
    if (!entry.isObject())
        return tr("The entry is not a token: each token is an object { … } in the list.");
    const QJsonObject object = entry.toObject();
    // Keys are checked in this order, and for each key presence comes before type and type before
    // encoding. A missing "Secret" is therefore reported even when "Issuer" is also broken.
    for (const char16_t* key : {u"Secret", u"Issuer", u"Username"}) {
        const QString name = QString::fromUtf16(key);
        if (!object.contains(name))
            return tr("The entry has no \"%1\".").arg(name);
        if (!object.value(name).isString())
            return tr("The entry's \"%1\" is not text.").arg(name);
        if (!isStorableText(object.value(name)))
            return tr("The entry's \"%1\" holds a broken character.").arg(name);
    }
    // "id" is optional and is checked only when present. A non-text "id" is read through
    // `toString` before the UUID parse.
    if (object.contains(u"id") && !uuidFromText(object.value(u"id").toString()))
        return tr("The entry's \"id\" is not a UUID.");
    // Each of these keys is optional, but when present it must be a finite number with no
    // fractional part.
    for (const char16_t* key : {u"Period", u"Digits", u"RowIndex", u"Synchronizable"}) {
        const QString name = QString::fromUtf16(key);
        if (object.contains(name) && !isWholeNumber(object.value(name)))
            return tr("The entry's \"%1\" is not a whole number.").arg(name);
    }
    if (object.contains(u"Algorithm") && !isStorableText(object.value(u"Algorithm")))
        return tr("The entry's \"Algorithm\" is not text.");
    // Reached when every listed check passes but the entry was still not taken.
    return tr("The entry cannot be read as a token.");
}

} // namespace JsonTokenEntry
