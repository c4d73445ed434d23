/*
 * Converts between bytes and RFC 4648 Base32 text. encode turns each 5-byte group into 8
 * characters and pads with '='. decode reverses it strictly: it checks the length remainder and
 * that leftover bits are zero, and throws Base32::Error otherwise. lenientDecode upper-cases the
 * text, strips padding and blanks, then streams characters through a small bit accumulator and
 * drops any incomplete tail. decodesStrictly reports whether decode would succeed.
 */
#include "core/token/Base32.h"

#include "core/common/StringExt.h"

#include <array>

namespace Base32 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

// Maps '2'..'7' to 26..31 and either letter case to 0..25; anything else, '=' included, gives -1.
int strictValue(char16_t c)
{
    if (c >= u'2' && c <= u'7')
        return c - u'2' + 26;
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a';
    return -1;
}

// Accepts only upper case, since lenientDecode folds case first; a character spanning more than
// one UTF-16 unit gives -1.
int lenientValue(QStringView character)
{
    if (character.size() != 1)
        return -1;
    const char16_t c = character.front().unicode();
    if (c >= u'2' && c <= u'7')
        return c - u'2' + 26;
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    return -1;
}

} // namespace

QString encode(QByteArrayView bytes)
{
    QString out;
    // Exact output size: every started group of 5 bytes yields 8 characters, so 6 bytes reserve
    // 16.
    out.reserve((bytes.size() + 4) / 5 * 8);
    for (qsizetype start = 0; start < bytes.size(); start += 5) {
        const qsizetype groupLength = std::min<qsizetype>(5, bytes.size() - start);
        // The group is packed into the low 40 bits, with missing bytes filled by zero.
        quint64 bits = 0;
        for (qsizetype i = 0; i < 5; ++i)
            bits = (bits << 8) | (i < groupLength ? quint8(bytes[start + i]) : 0u);
        // Characters needed to cover the group's bits: 1 byte (8 bits) needs 2 five-bit
        // characters, 4 bytes need 7, and the rest of the 8 become '='. One byte 0xFF gives '7'
        // (11111), '4' (11100), then six '='.
        static constexpr std::array<int, 6> charsForBytes{0, 2, 4, 5, 7, 8};
        const int significant = charsForBytes[size_t(groupLength)];
        for (int i = 0; i < 8; ++i) {
            if (i < significant)
                out.append(QLatin1Char(kAlphabet[(bits >> (35 - 5 * i)) & 0x1F]));
            else
                out.append(QLatin1Char('='));
        }
    }
    return out;
}

QByteArray decode(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            throw Error::nonAlphabetCharacter;
    }
    // Any number of trailing '=' is dropped; an '=' anywhere else fails later as a non-alphabet
    // character.
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u'=')
        --n;

    // Data characters left after whole groups, mapped to bytes: 2 give 1, 4 give 2, 5 give 3, 7
    // give 4; 1, 3 or 6 match no byte count. Empty text yields an empty array.
    static constexpr std::array<int, 8> bytesForRemainder{0, -1, 1, -1, 2, 3, -1, 4};
    const int tailBytes = bytesForRemainder[size_t(n % 8)];
    if (tailBytes < 0)
        throw Error::incompleteBlock;

    QByteArray out(n / 8 * 5 + tailBytes, Qt::Uninitialized);
    qsizetype written = 0;
    for (qsizetype start = 0; start < n; start += 8) {
        const qsizetype groupLength = std::min<qsizetype>(8, n - start);
        quint64 bits = 0;
        for (qsizetype i = 0; i < groupLength; ++i) {
            const int value = strictValue(text[start + i].unicode());
            if (value < 0)
                throw Error::nonAlphabetCharacter;
            bits = (bits << 5) | quint64(value);
        }
        // A full group holds 40 bits, read out as 5 bytes from the top.
        if (groupLength == 8) {
            for (int i = 0; i < 5; ++i)
                out[written++] = char((bits >> (32 - 8 * i)) & 0xFF);
            continue;
        }
        // A short group carries 5 * length bits; whatever is left after the whole bytes must be zero.
        const int totalBits = int(groupLength) * 5;
        const int byteCount = totalBits / 8;
        const int spare = totalBits - byteCount * 8;
        if ((bits & ((quint64(1) << spare) - 1)) != 0)
            throw Error::strayBits;
        // For example, 2 characters give 10 bits: 1 byte and 2 spare bits. The spare bits must be
        // zero and are shifted off before the bytes are written from the last one backwards.
        bits >>= spare;
        for (int i = byteCount - 1; i >= 0; --i) {
            out[written + i] = char(bits & 0xFF);
            bits >>= 8;
        }
        written += byteCount;
    }
    return out;
}

bool decodesStrictly(QStringView text)
{
    try {
        (void)decode(text);
        return true;
    } catch (const Error&) {
        return false;
    }
}

QByteArray lenientDecode(const QString& text)
{
    QString folded = text.toUpper();
    qsizetype begin = 0;
    qsizetype end = folded.size();
    while (begin < end && folded[begin] == u'=')
        ++begin;
    while (end > begin && folded[end - 1] == u'=')
        --end;
    folded = StringExt::trimmed(folded.mid(begin, end - begin));

    QByteArray out;
    // The accumulator holds only the bits not yet emitted, fewer than 8 between characters, so 32
    // bits suffice.
    out.reserve(folded.size() * 5 / 8);
    quint32 accumulator = 0;
    int pending = 0;
    for (const QStringView character : StringExt::characters(folded)) {
        const int value = lenientValue(character);
        if (value < 0)
            throw Error::nonAlphabetCharacter;
        accumulator = (accumulator << 5) | quint32(value);
        pending += 5;
        if (pending >= 8) {
            pending -= 8;
            out.append(char((accumulator >> pending) & 0xFF));
        }
        // Keeps only the pending bits; those still pending after the last character are dropped
        // without any check.
        accumulator &= (1u << pending) - 1;
    }
    return out;
}

} // namespace Base32
