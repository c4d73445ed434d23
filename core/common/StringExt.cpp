/*
 * Text helpers that count and slice by user-perceived characters (grapheme clusters) rather than
 * UTF-16 units, plus helpers for whitespace, JSON shape, sanitising, the Base32 alphabet, Base64,
 * SHA-1 and UTF-8 decoding. characters() is the basis: it splits the text at grapheme boundaries,
 * and the position-based functions index into that list, so their positions and lengths count
 * graphemes. The decoders return none rather than replacement characters.
 */
#include "core/common/StringExt.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBoundaryFinder>
#include <array>
#include <openssl/evp.h>

namespace StringExt {

QList<QStringView> characters(const QString& text)
{
    // The views point into `text`, so the list is usable only while that string lives. For
    // example, "e" followed by a combining acute accent is one element of two units.
    QList<QStringView> out;
    if (text.isEmpty())
        return out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        out.append(QStringView(text).sliced(start, end - start));
        start = end;
    }
    return out;
}

qsizetype characterCount(const QString& text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // Each boundary after the start closes one cluster, so the number of boundaries is the number
    // of characters.
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

// QChar::isSpace is exactly Unicode White_Space (tab to CR, space, NEL, NBSP, Zs, U+2028, U+2029).
QString trimmed(const QString& text)
{
    return text.trimmed();
}

bool isBlank(const QString& text)
{
    return trimmed(text).isEmpty();
}

QString removingWhitespace(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            out.append(c);
    }
    return out;
}

QString removing(const QString& text, const QString& separator)
{
    if (separator.isEmpty())
        return text;
    return QString(text).remove(separator);
}

bool isJSON(const QString& text)
{
    const QString t = trimmed(text);
    if (t.isEmpty())
        return false;
    // Only the outer brackets are checked, with no parsing, e.g. "{x}" counts as JSON.
    if (t.startsWith(u'{') && t.endsWith(u'}'))
        return true;
    return t.startsWith(u'[') && t.endsWith(u']');
}

QString sanitized(const QString& text)
{
    // Spelled out rather than \w so the kept set does not depend on the regex engine's Unicode mode: alphabetic
    // (letters, letter-numbers such as Ⅻ, circled letters such as Ⓐ), marks, digits, connectors, the joiners.
    static const QRegularExpression unsafe(
        QStringLiteral("[^\\p{Alphabetic}\\p{M}\\p{Nd}\\p{Pc}\\x{200C}\\x{200D}\\.:@-]"));
    // When the pattern fails to compile, the text is returned unchanged rather than emptied.
    if (!unsafe.isValid())
        return text;
    return QString(text).remove(unsafe);
}

QString leftPadded(const QString& text, qsizetype length, QChar pad)
{
    // Lengths are counted in graphemes. Longer text keeps its last `length` characters, e.g.
    // "12345" at length 3 gives "345", and "7" at length 3 with pad '0' gives "007".
    const QList<QStringView> chars = characters(text);
    if (chars.size() < length)
        return QString(length - chars.size(), pad) + text;
    QString out;
    for (qsizetype i = chars.size() - length; i < chars.size(); ++i)
        out.append(chars[i]);
    return out;
}

QString character(const QString& text, qsizetype position)
{
    return substring(text, position, position + 1);
}

QString substring(const QString& text, qsizetype from, qsizetype to)
{
    const QList<QStringView> chars = characters(text);
    const qsizetype count = chars.size();
    // Out-of-range bounds are clamped, and `to` below `from` gives an empty result, e.g. "abc"
    // from -2 to 10 gives "abc".
    const qsizetype lower = std::clamp<qsizetype>(from, 0, count);
    const qsizetype upper = std::clamp<qsizetype>(to, lower, count);
    QString out;
    for (qsizetype i = lower; i < upper; ++i)
        out.append(chars[i]);
    return out;
}

QString substringFrom(const QString& text, qsizetype from)
{
    return substring(text, from, characterCount(text));
}

QString substringTo(const QString& text, qsizetype to)
{
    return substring(text, 0, to);
}

QString wrap(const QString& text, qsizetype atChar)
{
    // Once a line holds atChar - 8 characters, it breaks after the next '.', ',', space or '/'.
    // With atChar 40 that is after the 32nd character, or later if that character is not one of
    // these. Text of atChar characters or fewer is returned as it is, and with atChar of 8 or less
    // no line ever reaches the threshold.
    const QList<QStringView> chars = characters(text);
    if (chars.size() <= atChar)
        return text;
    QString out;
    out.reserve(text.size() + text.size() / std::max<qsizetype>(atChar, 1));
    qsizetype lineCount = 0;
    bool pending = false;
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const QStringView c = chars.at(i);
        out.append(c);
        ++lineCount;
        if (lineCount == atChar - 8 || pending) {
            if (c == u"." || c == u"," || c == u" " || c == u"/") {
                // Blanks after the break character stay on its line: the next one starts with its first word.
                while (i + 1 < chars.size() && chars.at(i + 1) == u" ")
                    out.append(chars.at(++i));
                out.append(u'\n');
                lineCount = 0;
                pending = false;
            } else {
                pending = true;
            }
        }
    }
    return out;
}

bool matchesBase32Alphabet(const QString& text)
{
    // Accepts only uppercase A–Z and the digits 2–7: lowercase letters and '=' padding fail, and
    // empty text passes.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'A' && u <= u'Z') || (u >= u'2' && u <= u'7')))
            return false;
    }
    return true;
}

QString base64Encoded(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

std::optional<QString> base64Decoded(const QString& text)
{
    // The length must be a multiple of four, so unpadded input fails. Any character above U+007F
    // fails whatever the decoder made of its Latin-1 conversion, and the decoded bytes must also
    // be valid UTF-8.
    if (text.size() % 4 != 0)
        return std::nullopt;
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return std::nullopt;
    }
    if (!decoded)
        return std::nullopt;
    return utf8Text(*decoded);
}

QString sha1Hex(const QString& text)
{
    return sha1Hex(text.toUtf8());
}

QString sha1Hex(const QByteArray& bytes)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    // Qt's digest gives the same bytes should OpenSSL refuse, which it does not for a built-in digest.
    if (EVP_Digest(bytes.constData(), size_t(bytes.size()), digest.data(), &length, EVP_sha1(), nullptr) != 1)
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    // Writes `length` digest bytes, 20 for SHA-1, as 40 lowercase hex digits.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest.data()), length).toHex());
}

std::optional<QString> utf8Text(const QByteArray& bytes)
{
    // The decoder is stateless and hasError catches invalid sequences, so malformed UTF-8 gives
    // none instead of U+FFFD characters.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(bytes);
    if (decode.hasError())
        return std::nullopt;
    return text;
}

} // namespace StringExt
