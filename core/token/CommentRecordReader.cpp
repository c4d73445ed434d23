#include "core/token/CommentRecordReader.h"

#include "core/common/UuidText.h"
#include "core/token/TokenModel.h"

namespace {

// No control character, backslash or unit from the surrogates up; a pass without early exit, which vectorises.
bool isPlainText(const char16_t* units, qsizetype count)
{
    unsigned special = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const unsigned c = units[i];
        special |= unsigned(c < 0x20) | unsigned(c == u'\\') | unsigned(c >= 0xD800);
    }
    return special == 0;
}

// The item-comment record read straight from its text: a load reads one per token, and the general JSON parser
// spent more than the keychain on them. It takes only the plain form this application writes: one flat object of
// strings without \u escapes and of integers without fraction or exponent, each member once, no surrogates or
// non-characters. Anything else, and every record that does not decode, goes to the general path, so results and
// errors stay what it gives.
class FlatRecord
{
public:
    static std::optional<CommentRecordFields> read(QStringView text)
    {
        FlatRecord record{text};
        if (!record.readObject())
            return std::nullopt;
        const auto idText = record.text(member::id);
        const auto id = idText ? uuidFromText(*idText) : std::nullopt;
        const auto warningLine = record.text(member::warningLine);
        const auto rowIndex = record.integer(member::RowIndex);
        const auto username = record.text(member::Username);
        const auto issuer = record.text(member::Issuer);
        const auto tokenID = record.text(member::TokenID);
        const auto period = record.integer(member::Period);
        const auto digits = record.integer(member::Digits);
        const auto algorithm = record.text(member::Algorithm);
        if (!id || !warningLine || !rowIndex || !username || !issuer || !tokenID || !period || !digits || !algorithm)
            return std::nullopt;
        return CommentRecordFields{*id,      *warningLine, *rowIndex, *username, *issuer,
                                   *tokenID, *period,      *digits,   *algorithm};
    }

private:
    enum member { id, warningLine, RowIndex, Username, Issuer, TokenID, Period, Digits, Algorithm, count };
    enum class Kind : quint8 { absent, text, integer, other };

    explicit FlatRecord(QStringView text) : m_text(text) {}

    std::optional<QString> text(member m) const
    {
        return m_kinds[m] == Kind::text ? std::optional(m_strings[m]) : std::nullopt;
    }
    std::optional<qint64> integer(member m) const
    {
        return m_kinds[m] == Kind::integer ? std::optional(m_integers[m]) : std::nullopt;
    }

    // Nearly every record carries the default warning line and one of three algorithm names; those share one copy.
    static QString stored(member m, QStringView value)
    {
        if (m == warningLine && value == TokenModel::defaultWarningLine)
            return TokenModel::defaultWarningLine;
        if (m == Algorithm) {
            static const QString names[] = {rawValue(tokenAlgorithms::standard), rawValue(tokenAlgorithms::sha256),
                                            rawValue(tokenAlgorithms::sha512)};
            for (const QString& name : names) {
                if (value == name)
                    return name;
            }
        }
        return value.toString();
    }

    // Records list their members in this order, so the one after the last found is tried first.
    int memberOf(QStringView key)
    {
        static const QString names[count] = {
            QStringLiteral("id"),       QStringLiteral("warningLine"), QStringLiteral("RowIndex"),
            QStringLiteral("Username"), QStringLiteral("Issuer"),      QStringLiteral("TokenID"),
            QStringLiteral("Period"),   QStringLiteral("Digits"),      QStringLiteral("Algorithm"),
        };
        for (int tried = 0; tried < count; ++tried) {
            const int m = (m_expected + tried) % count;
            if (key == names[m]) {
                m_expected = m + 1;
                return m;
            }
        }
        return -1;
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    char16_t peek() const { return atEnd() ? u'\0' : m_text[m_pos].unicode(); }
    void skipSpace()
    {
        while (!atEnd() && (peek() == u' ' || peek() == u'\t' || peek() == u'\n' || peek() == u'\r'))
            ++m_pos;
    }
    bool take(char16_t c)
    {
        if (peek() != c || atEnd())
            return false;
        ++m_pos;
        return true;
    }

    bool readObject()
    {
        skipSpace();
        if (!take(u'{'))
            return false;
        skipSpace();
        if (peek() == u'}')
            return false; // nothing to decode; the general path names the missing member
        for (;;) {
            QStringView key;
            if (!readString(key))
                return false;
            skipSpace();
            if (!take(u':'))
                return false;
            skipSpace();
            const int m = memberOf(key);
            if (m >= 0 && m_kinds[m] != Kind::absent)
                return false; // a repeated member
            QStringView string;
            qint64 number = 0;
            Kind kind;
            if (peek() == u'"') {
                if (!readString(string))
                    return false;
                kind = Kind::text;
            } else if (peek() == u'-' || (peek() >= u'0' && peek() <= u'9')) {
                if (!readInteger(number))
                    return false;
                kind = Kind::integer;
            } else if (readWord(u"true") || readWord(u"false") || readWord(u"null")) {
                kind = Kind::other;
            } else {
                return false;
            }
            if (m >= 0) {
                m_kinds[m] = kind;
                m_strings[m] = stored(member(m), string);
                m_integers[m] = number;
            }
            skipSpace();
            if (take(u'}'))
                break;
            if (!take(u','))
                return false;
            skipSpace();
        }
        skipSpace();
        return atEnd();
    }

    bool readWord(QStringView word)
    {
        if (!m_text.sliced(m_pos).startsWith(word))
            return false;
        m_pos += word.size();
        return true;
    }

    // A view of the text itself when the string has no escape, else of m_unescaped; valid until the next call.
    bool readString(QStringView& out)
    {
        if (!take(u'"'))
            return false;
        const char16_t* const begin = m_text.utf16();
        const qsizetype size = m_text.size();
        // Mostly the whole string up to its closing quote is plain: checked in one pass without early exit, which
        // the compiler vectorises.
        if (const qsizetype close = m_text.indexOf(QChar(u'"'), m_pos); close >= 0) {
            if (isPlainText(begin + m_pos, close - m_pos)) {
                out = m_text.sliced(m_pos, close - m_pos);
                m_pos = close + 1;
                return true;
            }
        }
        qsizetype run = m_pos;
        bool escaped = false;
        for (;;) {
            qsizetype i = m_pos;
            // Most units are plain: printable, no quote or backslash, below the surrogates.
            while (i < size && begin[i] >= 0x20 && begin[i] != u'"' && begin[i] != u'\\' && begin[i] < 0xD800)
                ++i;
            m_pos = i;
            if (atEnd())
                return false;
            const char16_t c = begin[i];
            if (c == u'"') {
                if (escaped) {
                    m_unescaped += m_text.sliced(run, m_pos - run);
                    out = m_unescaped;
                } else {
                    out = m_text.sliced(run, m_pos - run);
                }
                ++m_pos;
                return true;
            }
            if (c < 0x20 || QChar::isSurrogate(c))
                return false;
            if (c != u'\\') {
                if (QChar::isNonCharacter(c))
                    return false;
                ++m_pos;
                continue;
            }
            if (!escaped)
                m_unescaped.clear();
            escaped = true;
            m_unescaped += m_text.sliced(run, m_pos - run);
            ++m_pos;
            char16_t unescaped;
            switch (peek()) {
            case u'"':
            case u'\\':
            case u'/':
                unescaped = peek();
                break;
            case u'b':
                unescaped = u'\b';
                break;
            case u'f':
                unescaped = u'\f';
                break;
            case u'n':
                unescaped = u'\n';
                break;
            case u'r':
                unescaped = u'\r';
                break;
            case u't':
                unescaped = u'\t';
                break;
            default:
                return false;
            }
            m_unescaped += QChar(unescaped);
            ++m_pos;
            run = m_pos;
        }
    }

    // At most 15 digits, so the value is exact whichever way the general parser holds it.
    bool readInteger(qint64& out)
    {
        const bool negative = take(u'-');
        const qsizetype start = m_pos;
        qint64 value = 0;
        while (peek() >= u'0' && peek() <= u'9' && !atEnd()) {
            value = value * 10 + (peek() - u'0');
            ++m_pos;
            if (m_pos - start > 15)
                return false;
        }
        const qsizetype digits = m_pos - start;
        if (digits == 0 || (digits > 1 && m_text[start] == u'0') || (negative && value == 0))
            return false;
        const char16_t next = peek();
        if (next == u'.' || next == u'e' || next == u'E')
            return false;
        out = negative ? -value : value;
        return true;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
    Kind m_kinds[count] = {};
    QString m_strings[count];
    QString m_unescaped;
    int m_expected = 0;
    qint64 m_integers[count] = {};
};

} // namespace

std::optional<CommentRecordFields> readPlainCommentRecord(QStringView text)
{
    return FlatRecord::read(text);
}
