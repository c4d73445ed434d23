#include "core/common/UuidText.h"

namespace {

// Exactly 8-4-4-4-12 hex digits, either case: QUuid alone also takes braces, and a stray character after the text
// (a newline) must not pass either.
bool hasUuidShape(QStringView text)
{
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (dash ? c != u'-' : !hex)
            return false;
    }
    return true;
}

} // namespace

std::optional<QUuid> uuidFromText(const QString& text)
{
    if (!hasUuidShape(text))
        return std::nullopt;
    return QUuid::fromString(text);
}

QString uuidText(const QUuid& uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}
