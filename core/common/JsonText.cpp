/*
 * Turns QVariant trees into JSON bytes by recursive descent. write() starts appendValue at depth
 * zero, and appendValue picks the object, array, string or number writer by type; all of them
 * append to one shared buffer. When any value cannot be written, every caller returns false at
 * once, and write() drops the partial buffer and gives none. Keys are sorted only in the compact
 * style, and the pretty style indents two spaces per depth. writeCompact builds members straight
 * from a text dictionary whose values are all strings.
 */
#include "core/common/JsonText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>
#include <cmath>

namespace JsonText {
namespace {

using Members = QList<std::pair<QString, QVariant>>;

void appendEscaped(QByteArray& out, char c)
{
    switch (c) {
    case '"':
        out.append("\\\"");
        break;
    case '\\':
        out.append("\\\\");
        break;
    case '/':
        out.append("\\/");
        break;
    case '\b':
        out.append("\\b");
        break;
    case '\f':
        out.append("\\f");
        break;
    case '\n':
        out.append("\\n");
        break;
    case '\r':
        out.append("\\r");
        break;
    case '\t':
        out.append("\\t");
        break;
    default:
        if (quint8(c) < 0x20) {
            static constexpr char hex[] = "0123456789abcdef";
            out.append("\\u00");
            out.append(hex[quint8(c) >> 4]);
            out.append(hex[quint8(c) & 0xF]);
        } else {
            out.append(c);
        }
    }
}

void appendString(QByteArray& out, QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    // This is the same set of bytes that appendEscaped changes, so when none of them is present
    // the plain bytes already equal the escaped form.
    const auto needsEscape = [](char c) { return quint8(c) < 0x20 || c == '"' || c == '\\' || c == '/'; };
    out.append('"');
    // The list hash writes every token's members: most need no escape and are copied whole.
    if (std::none_of(utf8.cbegin(), utf8.cend(), needsEscape)) {
        out.append(utf8);
    } else {
        for (const char c : utf8)
            appendEscaped(out, c);
    }
    out.append('"');
}

// Code-point order: comparing UTF-8 bytes gives it, where UTF-16 units would not above U+FFFF.
// Each key is encoded once, not on every comparison.
void sortByCodePoint(Members& members)
{
    // Each encoded key is paired with its original index so that members can be moved by index.
    // stable_sort keeps keys that occur twice, which an Object can hold, in their given order.
    QList<std::pair<QByteArray, qsizetype>> keys;
    keys.reserve(members.size());
    for (qsizetype i = 0; i < members.size(); ++i)
        keys.append({members[i].first.toUtf8(), i});
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Members sorted;
    sorted.reserve(members.size());
    for (const auto& key : std::as_const(keys))
        sorted.append(std::move(members[key.second]));
    members = std::move(sorted);
}

void newline(QByteArray& out, int depth)
{
    out.append('\n');
    out.append(QByteArray(depth * 2, ' '));
}

bool appendValue(QByteArray& out, const QVariant& value, Style style, int depth);

// Members are taken by value because the compact style sorts them in place. An empty object is
// written as "{}" in both styles, with no line break even when pretty.
bool appendObject(QByteArray& out, Members members, Style style, int depth)
{
    if (style == Style::compactSorted)
        sortByCodePoint(members);
    if (members.isEmpty()) {
        out.append("{}");
        return true;
    }
    out.append('{');
    bool first = true;
    for (const auto& [key, member] : std::as_const(members)) {
        if (!first)
            out.append(',');
        first = false;
        if (style == Style::pretty)
            newline(out, depth + 1);
        appendString(out, key);
        out.append(style == Style::pretty ? " : " : ":");
        if (!appendValue(out, member, style, depth + 1))
            return false;
    }
    // The closing brace goes on its own line at the parent's depth, e.g. {"a":1} at depth 0 in the
    // pretty style reads "{\n  \"a\" : 1\n}".
    if (style == Style::pretty)
        newline(out, depth);
    out.append('}');
    return true;
}

bool appendArray(QByteArray& out, const QVariantList& items, Style style, int depth)
{
    if (items.isEmpty()) {
        out.append("[]");
        return true;
    }
    out.append('[');
    bool first = true;
    for (const QVariant& item : items) {
        if (!first)
            out.append(',');
        first = false;
        if (style == Style::pretty)
            newline(out, depth + 1);
        if (!appendValue(out, item, style, depth + 1))
            return false;
    }
    if (style == Style::pretty)
        newline(out, depth);
    out.append(']');
    return true;
}

bool appendDouble(QByteArray& out, double d)
{
    // NaN and the infinities have no JSON form, so they fail the whole write.
    if (!std::isfinite(d))
        return false;
    // Integral values are written without a fraction, as the other devices' serialisers do.
    if (d == std::floor(d) && std::fabs(d) < 9007199254740992.0) {
        out.append(QByteArray::number(qint64(d)));
        return true;
    }
    out.append(QByteArray::number(d, 'g', QLocale::FloatingPointShortest));
    return true;
}

template <typename Map> Members membersOf(const Map& map)
{
    Members members;
    members.reserve(map.size());
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        members.append({it.key(), it.value()});
    return members;
}

bool appendValue(QByteArray& out, const QVariant& value, Style style, int depth)
{
    // Signed and unsigned integers go through different 64-bit conversions, so an unsigned value
    // above the qint64 maximum keeps its digits.
    switch (value.typeId()) {
    case QMetaType::Nullptr:
        out.append("null");
        return true;
    case QMetaType::Bool:
        out.append(value.toBool() ? "true" : "false");
        return true;
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        out.append(QByteArray::number(value.toLongLong()));
        return true;
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        out.append(QByteArray::number(value.toULongLong()));
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        return appendDouble(out, value.toDouble());
    case QMetaType::QString:
        appendString(out, value.toString());
        return true;
    case QMetaType::QVariantMap:
        return appendObject(out, membersOf(value.toMap()), style, depth);
    case QMetaType::QVariantHash:
        return appendObject(out, membersOf(value.toHash()), style, depth);
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return appendArray(out, value.toList(), style, depth);
    case QMetaType::QJsonValue: {
        // A JSON null is written as "null" and an undefined value fails; any other value is
        // converted to a QVariant and dispatched again.
        const QJsonValue json = value.toJsonValue();
        if (json.isNull())
            return appendValue(out, QVariant::fromValue(nullptr), style, depth);
        if (json.isUndefined())
            return false;
        return appendValue(out, json.toVariant(), style, depth);
    }
    case QMetaType::QJsonObject:
        return appendValue(out, value.toJsonObject().toVariantMap(), style, depth);
    case QMetaType::QJsonArray:
        return appendValue(out, value.toJsonArray().toVariantList(), style, depth);
    default:
        break;
    }
    // Object is a registered type whose id is not a compile-time constant, so it is checked after
    // the switch and not as a case label.
    if (value.typeId() == qMetaTypeId<Object>())
        return appendObject(out, value.value<Object>().members, style, depth);
    return false;
}

} // namespace

std::optional<QByteArray> write(const QVariant& value, Style style)
{
    QByteArray out;
    if (!appendValue(out, value, style, 0))
        return std::nullopt;
    return out;
}

// QMap orders its keys by UTF-16 units, which can differ from code-point order, so appendObject
// still sorts them.
QByteArray writeCompact(const QMap<QString, QString>& dictionary)
{
    Members members;
    members.reserve(dictionary.size());
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it)
        members.append({it.key(), it.value()});
    QByteArray out;
    // The result is ignored: string members always succeed.
    appendObject(out, std::move(members), Style::compactSorted, 0);
    return out;
}

} // namespace JsonText
