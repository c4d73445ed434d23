#include "core/common/JsonText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>
#include <cmath>
#include <type_traits>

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

// Whether a code unit below 0x80, or any UTF-8 byte, is written as itself.
bool isPlain(quint16 unit)
{
    return unit >= 0x20 && unit != '"' && unit != '\\' && unit != '/';
}

// Runs that need no escape are copied whole; the list hash writes every token's members through here.
template <typename Unit> void appendEscapedRuns(QByteArray& out, const Unit* units, qsizetype count)
{
    using Code = std::make_unsigned_t<Unit>;
    qsizetype i = 0;
    while (i < count) {
        qsizetype end = i;
        while (end < count && isPlain(Code(units[end])))
            ++end;
        if (end > i) {
            const qsizetype at = out.size();
            out.resize(at + (end - i));
            std::copy(units + i, units + end, out.data() + at);
        }
        if (end < count)
            appendEscaped(out, char(Code(units[end++])));
        i = end;
    }
}

// ASCII that is written as itself; a pass without early exit, which vectorises.
bool isPlainAscii(QStringView text)
{
    bool special = false;
    const char16_t* const units = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = units[i];
        special |= (c >= 0x80) | (c < 0x20) | (c == u'"') | (c == u'\\') | (c == u'/');
    }
    return !special;
}

void appendString(QByteArray& out, QStringView text)
{
    // Mostly plain ASCII throughout: checked, then narrowed in one copy.
    const char16_t* const units = text.utf16();
    if (isPlainAscii(text)) {
        const qsizetype at = out.size();
        out.resize(at + text.size() + 2);
        char* o = out.data() + at;
        *o++ = '"';
        o = std::copy(units, units + text.size(), o);
        *o = '"';
        return;
    }
    out.append('"');
    // The ASCII head, mostly the whole text, needs no conversion; the rest goes through UTF-8 as one piece.
    qsizetype ascii = 0;
    while (ascii < text.size() && text[ascii].unicode() < 0x80)
        ++ascii;
    appendEscapedRuns(out, text.utf16(), ascii);
    if (ascii < text.size()) {
        const QByteArray utf8 = text.sliced(ascii).toUtf8();
        appendEscapedRuns(out, utf8.constData(), utf8.size());
    }
    out.append('"');
}

// Code-point order: comparing UTF-8 bytes gives it, where UTF-16 units would not above U+FFFF.
void sortByCodePoint(Members& members)
{
    std::stable_sort(members.begin(), members.end(),
                     [](const auto& a, const auto& b) { return a.first.toUtf8() < b.first.toUtf8(); });
}

void newline(QByteArray& out, int depth)
{
    out.append('\n');
    out.append(QByteArray(depth * 2, ' '));
}

bool appendValue(QByteArray& out, const QVariant& value, Style style, int depth);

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

QByteArray writeCompactSorted(std::initializer_list<std::pair<QStringView, QStringView>> members)
{
    // When no member needs an escape or UTF-8 (the usual token), the text is sized once and written in place.
    qsizetype size = 2 + qsizetype(members.size()) * 6 - 1;
    bool plain = true;
    for (const auto& [key, value] : members) {
        plain = plain && isPlainAscii(key) && isPlainAscii(value);
        size += key.size() + value.size();
    }
    if (plain && members.size() > 0) {
        QByteArray text(size, Qt::Uninitialized);
        char* o = text.data();
        auto put = [&o](QStringView s) {
            *o++ = '"';
            o = std::copy(s.utf16(), s.utf16() + s.size(), o);
            *o++ = '"';
        };
        *o++ = '{';
        bool first = true;
        for (const auto& [key, value] : members) {
            if (!first)
                *o++ = ',';
            first = false;
            put(key);
            *o++ = ':';
            put(value);
        }
        *o++ = '}';
        Q_ASSERT(o == text.data() + text.size());
        return text;
    }
    QByteArray out;
    out.reserve(256);
    out.append('{');
    const std::pair<QStringView, QStringView>* previous = nullptr;
    for (const auto& member : members) {
        Q_ASSERT(!previous || previous->first.toUtf8() < member.first.toUtf8());
        if (previous)
            out.append(',');
        previous = &member;
        appendString(out, member.first);
        out.append(':');
        appendString(out, member.second);
    }
    out.append('}');
    return out;
}

QByteArray writeCompact(const QMap<QString, QString>& dictionary)
{
    Members members;
    members.reserve(dictionary.size());
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it)
        members.append({it.key(), it.value()});
    QByteArray out;
    appendObject(out, std::move(members), Style::compactSorted, 0);
    return out;
}

} // namespace JsonText
