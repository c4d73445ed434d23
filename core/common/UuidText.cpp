#include "core/common/UuidText.h"

#include <QRegularExpression>

namespace {

// Exactly 8-4-4-4-12 hex digits, either case, no braces: the form every device writes.
bool isCanonicalUuidText(const QString& text)
{
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < 36; ++i) {
        const char16_t c = text[i].unicode();
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (dash ? c != u'-' : !hex)
            return false;
    }
    return true;
}

// The value of 8-4-4-4-12 text that isCanonicalUuidText accepted.
QUuid canonicalUuid(const QString& text)
{
    const char16_t* units = QStringView(text).utf16();
    auto hex = [&units]() -> uint {
        const char16_t c = *units++;
        return c <= u'9' ? c - u'0' : (c | 0x20) - u'a' + 10;
    };
    auto number = [&](int digits) {
        quint64 value = 0;
        for (int i = 0; i < digits; ++i)
            value = value << 4 | hex();
        return value;
    };
    const uint l = uint(number(8));
    ++units;
    const ushort w1 = ushort(number(4));
    ++units;
    const ushort w2 = ushort(number(4));
    ++units;
    uchar b[8];
    for (int i = 0; i < 8; ++i) {
        if (i == 2)
            ++units;
        b[i] = uchar(number(2));
    }
    return QUuid(l, w1, w2, b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]);
}

} // namespace

std::optional<QUuid> uuidFromText(const QString& text)
{
    // Every stored record is read through here on each load; the plain form is checked and read without the regex.
    if (isCanonicalUuidText(text))
        return canonicalUuid(text);
    static const QRegularExpression form(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    return QUuid::fromString(text);
}

QString uuidText(const QUuid& uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}
