/*
 * Reads and writes a TokenModel in each of its stored forms and makes its codes. Stored
 * item-comment records come in through RecordReader, which throws DecodingError at the first
 * missing or mistyped member. Imported dictionaries and otpauth URIs come in through
 * fromDictionary and fromURL, which reject by returning null or a refusal instead of throwing.
 * Each reader either keeps settings as stored (decode), maps them through the normalized* rules
 * (decodeNormalizing, fromDictionary) or refuses any it cannot compute (fromURL). On the way out,
 * encode feeds the JSON text and asDictionary, the text dictionaries feed the hashes, and
 * refreshCode hands the token to CoreOTP.
 */
#include "core/token/TokenModel.h"

#include "core/common/StringExt.h"
#include "core/common/UuidText.h"
#include "core/token/CoreOTP.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QUrlQuery>
#include <cmath>
#include <limits>

namespace {

// The stored spellings of the three algorithms. tokenAlgorithmsFrom matches them exactly, case
// included, which is why fromURL prefixes and upper-cases its value.
const QString kSHA1 = QStringLiteral("HMAC-SHA1");
const QString kSHA256 = QStringLiteral("HMAC-SHA256");
const QString kSHA512 = QStringLiteral("HMAC-SHA512");

// A JSON number with an integral value that fits a signed 64-bit integer.
std::optional<qint64> integralNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const qint64 asInteger = value.toInteger(std::numeric_limits<qint64>::min());
    // toInteger returns the fallback for a fractional or out-of-range number, but also for the
    // real minimum value. The double itself tells these apart: 2.5 gives none, 7.0 gives 7, and
    // -2^63 gives the minimum.
    if (asInteger != std::numeric_limits<qint64>::min() || value.toDouble() == -9223372036854775808.0)
        return asInteger;
    return std::nullopt;
}

std::optional<qint64> integralNumber(const QVariant& value)
{
    // Signed integer types pass through, and unsigned ones above the qint64 maximum are rejected
    // rather than wrapped to negatives. Strings and every other type give none, so "30" as text is
    // not an integer here.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // A floating value must be finite, whole and within [-2^63, 2^63) before the cast, so 30.0
        // gives 30 while 30.5 or infinity give none.
        if (!std::isfinite(d) || d != std::floor(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            return std::nullopt;
        return qint64(d);
    }
    default:
        return std::nullopt;
    }
}

// Typed access to one stored record. Every accessor throws DecodingError naming the key, so decode
// stops at the first bad member and never returns a partial token.
struct RecordReader
{
    // Held by reference, so a reader must not outlive the object it was made from.
    const QJsonObject& record;

    QJsonValue member(const QString& key) const
    {
        const QJsonValue value = record.value(key);
        // Only an absent key counts as missing; a present null fails the type check of the
        // accessor instead.
        if (value.isUndefined())
            throw TokenModel::DecodingError("missing member " + key.toStdString());
        return value;
    }
    QString string(const QString& key) const
    {
        const QJsonValue value = member(key);
        if (!value.isString())
            throw TokenModel::DecodingError("member " + key.toStdString() + " is not a string");
        // A lone surrogate escape ("\ud800") has no UTF-8 form: the writer would store it changed.
        const QString text = value.toString();
        if (!QStringView(text).isValidUtf16())
            throw TokenModel::DecodingError("member " + key.toStdString() + " is not valid text");
        return text;
    }
    qint64 integer(const QString& key) const
    {
        const auto value = integralNumber(member(key));
        if (!value)
            throw TokenModel::DecodingError("member " + key.toStdString() + " is not an integer");
        return *value;
    }
    QUuid uuid(const QString& key) const
    {
        // Goes through string, so a non-string id fails as "not a string" before any UUID check.
        const auto value = uuidFromText(string(key));
        if (!value)
            throw TokenModel::DecodingError("member " + key.toStdString() + " is not a UUID");
        return *value;
    }
};

// The first path segment and the query items of an otpauth URI, still percent-encoded: the label's literal colon
// must be found before decoding.
struct OtpauthParts
{
    QString label;
    QMap<QString, std::optional<QString>> firstItems;
};

OtpauthParts splitOtpauth(const QUrl& url)
{
    OtpauthParts parts;
    // Only the first non-empty path segment is the label: "/A:b" and "//A:b" both read "A:b", and
    // "/A/b" reads "A".
    const QStringList segments = url.path(QUrl::FullyEncoded).split(u'/', Qt::SkipEmptyParts);
    if (!segments.isEmpty())
        parts.label = segments.first();
    if (url.hasQuery()) {
        // Names are decoded for lookup while values stay encoded. Only the first occurrence of a
        // name is kept, so "?digits=6&digits=8" reads 6, and an item without "=" is recorded as
        // present but valueless.
        for (const QString& item : url.query(QUrl::FullyEncoded).split(u'&')) {
            const qsizetype equals = item.indexOf(u'=');
            const QString name = QUrl::fromPercentEncoding((equals < 0 ? item : item.left(equals)).toUtf8());
            if (parts.firstItems.contains(name))
                continue;
            if (equals < 0)
                parts.firstItems.insert(name, std::nullopt);
            else
                parts.firstItems.insert(name, item.mid(equals + 1));
        }
    }
    return parts;
}

// Percent-decoded text; none when the bytes are not UTF-8, which would otherwise show as replacement characters.
std::optional<QString> decodedText(const QString& encoded)
{
    return StringExt::utf8Text(QByteArray::fromPercentEncoding(encoded.toUtf8()));
}

struct LabelNames
{
    QString issuer;
    QString account;
};

// The issuer stands before the first colon and the account is everything after it. A literal colon separates them
// when there is one, so an encoded colon stays inside a name; a label without one is split at a decoded colon.
std::optional<LabelNames> labelNames(const QString& encodedLabel)
{
    // With no colon the whole trimmed label is the account and the issuer is empty.
    const auto split = [](const QString& label, qsizetype colon) {
        if (colon < 0)
            return LabelNames{QString(), StringExt::trimmed(label)};
        return LabelNames{StringExt::trimmed(label.left(colon)), StringExt::trimmed(label.mid(colon + 1))};
    };
    const qsizetype literalColon = encodedLabel.indexOf(u':');
    if (literalColon >= 0) {
        const auto issuer = decodedText(encodedLabel.left(literalColon));
        const auto account = decodedText(encodedLabel.mid(literalColon + 1));
        if (!issuer || !account)
            return std::nullopt;
        // The decoded halves are joined and split at the issuer's length, which is where the
        // literal colon stood. So "A%3AB:c" gives issuer "A:B" and account "c".
        return split(*issuer + u':' + *account, issuer->size());
    }
    const auto label = decodedText(encodedLabel);
    if (!label)
        return std::nullopt;
    // Without a literal colon, "A%3Ab" decodes to "A:b" and splits there into issuer "A" and
    // account "b".
    return split(*label, label->indexOf(u':'));
}

// Beyond RFC 3986 this also encodes "/", "&", "=", "+", ":" and every non-ASCII byte, so the text stays one
// path segment or one query value for any reader.
QString encodeComponent(const QString& text)
{
    // Latin-1 suffices because percent-encoded output is ASCII only.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

// The same nine names, in the same order, as encode writes them.
const QStringList TokenModel::CodingKeys = {
    QStringLiteral("id"),       QStringLiteral("warningLine"), QStringLiteral("RowIndex"),
    QStringLiteral("Username"), QStringLiteral("Issuer"),      QStringLiteral("TokenID"),
    QStringLiteral("Period"),   QStringLiteral("Digits"),      QStringLiteral("Algorithm"),
};

// Falls back to the SHA-1 spelling for a value outside the enumeration.
QString rawValue(tokenAlgorithms algorithm)
{
    switch (algorithm) {
    case tokenAlgorithms::standard:
        return kSHA1;
    case tokenAlgorithms::sha256:
        return kSHA256;
    case tokenAlgorithms::sha512:
        return kSHA512;
    }
    return kSHA1;
}

// Only 30 and 60 map; any other period, 45 for example, gives none, which fromURL turns into a
// refusal.
std::optional<tokenPeriods> tokenPeriodsFrom(qint64 raw)
{
    if (raw == 30)
        return tokenPeriods::standard;
    if (raw == 60)
        return tokenPeriods::extended;
    return std::nullopt;
}

// Relies on tokenDigits having the raw values 6, 7 and 8, so casting 7 yields medium.
std::optional<tokenDigits> tokenDigitsFrom(qint64 raw)
{
    if (raw >= 6 && raw <= 8)
        return static_cast<tokenDigits>(raw);
    return std::nullopt;
}

std::optional<tokenAlgorithms> tokenAlgorithmsFrom(const QString& raw)
{
    if (raw == kSHA1)
        return tokenAlgorithms::standard;
    if (raw == kSHA256)
        return tokenAlgorithms::sha256;
    if (raw == kSHA512)
        return tokenAlgorithms::sha512;
    return std::nullopt;
}

// Key is private, so only the class's own members construct a TokenModel. Every token made here is
// held by a shared_ptr, which refreshCode's shared_from_this requires.
TokenModelPtr TokenModel::create()
{
    return std::make_shared<TokenModel>(Key());
}

TokenModelPtr TokenModel::create(const QUuid& id)
{
    return std::make_shared<TokenModel>(Key(), id);
}

// Anything but 60 becomes 30: both 45 and -1 read as 30.
qint64 TokenModel::normalizedPeriod(qint64 period)
{
    return period == 60 ? 60 : 30;
}

qint64 TokenModel::normalizedDigits(qint64 digits)
{
    // 7 and 8 stay; any other value, 9 or 5, becomes 6.
    return digits == 7 || digits == 8 ? digits : 6;
}

QString TokenModel::normalizedAlgorithm(const QString& algorithm)
{
    // A known algorithm keeps its exact spelling; "hmac-sha256" in lower case does not match and
    // becomes SHA-1.
    return tokenAlgorithmsFrom(algorithm) ? algorithm : kSHA1;
}

QString TokenModel::normalizedSecret(const QString& secret)
{
    // Upper-casing makes a Base32 secret typed in lower case equal to one typed in capitals.
    return StringExt::trimmed(secret.toUpper());
}

void TokenModel::setSecret(const QString& secret)
{
    Secret = normalizedSecret(secret);
}

QString TokenModel::makeTokenID(const QString& username, const QString& issuer)
{
    // Only the ends of the joined string are trimmed, so blanks at the end of the username or the
    // start of the issuer stay around the underscore.
    return StringExt::trimmed(QStringLiteral("Orvane:") + username + u'_' + issuer);
}

TokenModelPtr TokenModel::decode(const QJsonObject& record)
{
    const RecordReader reader{record};
    // Members are read in CodingKeys order and kept as stored, so a Period of 45 survives a round
    // trip. The record holds no secret, so Secret stays empty here.
    auto token = create(reader.uuid(QStringLiteral("id")));
    token->warningLine = reader.string(QStringLiteral("warningLine"));
    token->RowIndex = reader.integer(QStringLiteral("RowIndex"));
    token->Username = reader.string(QStringLiteral("Username"));
    token->Issuer = reader.string(QStringLiteral("Issuer"));
    token->TokenID = reader.string(QStringLiteral("TokenID"));
    token->Period = reader.integer(QStringLiteral("Period"));
    token->Digits = reader.integer(QStringLiteral("Digits"));
    token->Algorithm = reader.string(QStringLiteral("Algorithm"));
    return token;
}

TokenModelPtr TokenModel::decode(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // A syntax error is reported with Qt's message; valid JSON that is not an object fails the
    // next check.
    if (error.error != QJsonParseError::NoError)
        throw DecodingError("not JSON: " + error.errorString().toStdString());
    if (!document.isObject())
        throw DecodingError("not a JSON object");
    return decode(document.object());
}

TokenModelPtr TokenModel::decode(const QString& json)
{
    // Hands the text on as UTF-8 bytes to the byte overload.
    return decode(json.toUtf8());
}

TokenModelPtr TokenModel::decodeNormalizing(const QJsonObject& record)
{
    const RecordReader reader{record};
    // warningLine is read only so that a missing or non-string one still rejects the record; the
    // token keeps its default line.
    auto token = create(reader.uuid(QStringLiteral("id")));
    (void)reader.string(QStringLiteral("warningLine"));
    token->Username = reader.string(QStringLiteral("Username"));
    token->Issuer = reader.string(QStringLiteral("Issuer"));
    token->TokenID = reader.string(QStringLiteral("TokenID"));
    token->RowIndex = reader.integer(QStringLiteral("RowIndex"));
    // Normalised, so a stored Period of 45 becomes 30 and Digits 9 becomes 6, while RowIndex is
    // kept as stored.
    token->Period = normalizedPeriod(reader.integer(QStringLiteral("Period")));
    token->Digits = normalizedDigits(reader.integer(QStringLiteral("Digits")));
    token->Algorithm = normalizedAlgorithm(reader.string(QStringLiteral("Algorithm")));
    return token;
}

TokenModelPtr TokenModel::make(const QString& username, const QString& issuer, tokenPeriods period, tokenDigits digits,
                               tokenAlgorithms algorithm, qint64 rowIndex, const QString& secret, qint64 synchronizable)
{
    auto token = create();
    token->Username = username;
    token->Issuer = issuer;
    token->TokenID = makeTokenID(username, issuer);
    token->RowIndex = rowIndex;
    // The enumerations admit only supported settings, so no normalisation is needed; the TokenID
    // is derived from the given names.
    token->Period = rawValue(period);
    token->Digits = rawValue(digits);
    token->Algorithm = rawValue(algorithm);
    token->Secret = normalizedSecret(secret);
    token->Synchronizable = synchronizable;
    return token;
}

TokenModelPtr TokenModel::fromDictionary(const QVariantMap& dictionary)
{
    // Text with a lone UTF-16 surrogate (a JSON "\ud800" escape) cannot be stored as UTF-8 and would come back
    // changed after a reload, so it rejects the dictionary like a wrong type does.
    const auto text = [&](const QString& key) -> std::optional<QString> {
        const QVariant value = dictionary.value(key);
        // Only a genuine string variant counts, so a number stored under "Username" rejects rather
        // than being converted. A lone surrogate also rejects.
        if (value.typeId() != QMetaType::QString || !QStringView(value.toString()).isValidUtf16())
            return std::nullopt;
        return value.toString();
    };
    // Absent gives the default; present but not an integral number rejects the dictionary.
    const auto optionalInteger = [&](const QString& key, qint64 fallback) -> std::optional<qint64> {
        // A RowIndex of 2.0 gives 2, while "2" as a string gives none and rejects the whole
        // dictionary.
        if (!dictionary.contains(key))
            return fallback;
        return integralNumber(dictionary.value(key));
    };

    const auto username = text(QStringLiteral("Username"));
    const auto issuer = text(QStringLiteral("Issuer"));
    const auto secret = text(QStringLiteral("Secret"));
    if (!username || !issuer || !secret)
        return nullptr;

    auto token = create();
    token->Username = *username;
    token->Issuer = *issuer;
    // An id, when present, must be a string holding a UUID; when absent, the token keeps the fresh
    // id create made.
    if (dictionary.contains(QStringLiteral("id"))) {
        const auto idText = text(QStringLiteral("id"));
        const auto uuid = idText ? uuidFromText(*idText) : std::nullopt;
        if (!uuid)
            return nullptr;
        token->id = *uuid;
    }
    // TokenID is always derived from the names, so any TokenID member in the dictionary is
    // ignored.
    token->TokenID = makeTokenID(*username, *issuer);

    const auto rowIndex = optionalInteger(QStringLiteral("RowIndex"), 0);
    const auto synchronizable = optionalInteger(QStringLiteral("Synchronizable"), 1);
    // The defaults are 30 seconds and 6 digits; present values are normalised below rather than
    // refused.
    const auto period = optionalInteger(QStringLiteral("Period"), 30);
    const auto digits = optionalInteger(QStringLiteral("Digits"), 6);
    if (!rowIndex || !synchronizable || !period || !digits)
        return nullptr;
    token->RowIndex = *rowIndex;
    token->Secret = normalizedSecret(*secret);
    token->Synchronizable = *synchronizable;
    token->Period = normalizedPeriod(*period);
    token->Digits = normalizedDigits(*digits);
    // When absent, the algorithm keeps the member default. Present but not text rejects the
    // dictionary, and present but unknown becomes SHA-1.
    if (dictionary.contains(QStringLiteral("Algorithm"))) {
        const auto algorithm = text(QStringLiteral("Algorithm"));
        if (!algorithm)
            return nullptr;
        token->Algorithm = normalizedAlgorithm(*algorithm);
    }
    return token;
}

TokenModelPtr TokenModel::fromDictionary(const QJsonObject& dictionary)
{
    return fromDictionary(dictionary.toVariantMap());
}

OtpauthReading TokenModel::fromURL(const QUrl& url)
{
    using Reason = OtpauthRefusal::Reason;
    const OtpauthParts parts = splitOtpauth(url);

    // Absent, valueless and empty items all count as absent.
    bool malformed = false;
    // Only a value that fails to decode sets malformed; absent or empty values just read as none.
    const auto item = [&](const QString& name) -> std::optional<QString> {
        const auto encoded = parts.firstItems.value(name, std::nullopt);
        if (!encoded || encoded->isEmpty())
            return std::nullopt;
        const auto text = decodedText(*encoded);
        malformed = malformed || !text;
        return text;
    };
    // A setting of blanks only, such as "%20", counts as absent and so falls back to its default.
    const auto setting = [&](const QString& name) -> std::optional<QString> {
        const auto text = item(name);
        const QString trimmed = text ? StringExt::trimmed(*text) : QString();
        return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
    };
    // Every item is read before any check, so a malformed one anywhere refuses the URI as
    // malformedText ahead of any unsupported setting.
    const auto label = labelNames(parts.label);
    const auto issuerItem = setting(QStringLiteral("issuer"));
    const auto algorithm = setting(QStringLiteral("algorithm"));
    const auto digits = setting(QStringLiteral("digits"));
    const auto period = setting(QStringLiteral("period"));
    const auto encoder = setting(QStringLiteral("encoder"));
    const auto secret = item(QStringLiteral("secret"));
    if (!label || malformed)
        return {nullptr, OtpauthRefusal{Reason::malformedText, {}, {}, {}}};

    // The issuer item, when present, wins over the issuer in the label.
    const QString issuer = issuerItem && !issuerItem->isEmpty() ? *issuerItem : label->issuer;
    const auto refuse = [&](Reason reason, const QString& value) {
        return OtpauthReading{nullptr, OtpauthRefusal{reason, value, issuer, label->account}};
    };
    // Read as time-based, a counter-based token would show codes its service never accepts.
    if (url.host().compare(u"hotp", Qt::CaseInsensitive) == 0)
        return refuse(Reason::counterBased, QStringLiteral("HOTP"));
    // toLongLong accepts only a whole number, so "6.0" or "six" give none and are refused.
    const auto number = [](const QString& text) -> std::optional<qint64> {
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        return ok ? std::optional(value) : std::nullopt;
    };
    // A setting this system cannot compute is refused: read as the default, it would show wrong codes.
    const auto algorithmValue =
        algorithm ? tokenAlgorithmsFrom(QStringLiteral("HMAC-") + algorithm->toUpper()) : tokenAlgorithms::standard;
    // Matched against the stored spelling, so "sha256" and "SHA256" both read as HMAC-SHA256,
    // while "SHA224" is refused and quoted as written.
    if (!algorithmValue)
        return refuse(Reason::unsupportedAlgorithm, *algorithm);
    // An absent setting becomes the default raw value, which always maps. So each refusal below
    // dereferences a setting only when it was present; "9" parses but fails tokenDigitsFrom.
    const auto digitsNumber = digits ? number(*digits) : rawValue(tokenDigits::standard);
    const auto digitsValue = digitsNumber ? tokenDigitsFrom(*digitsNumber) : std::nullopt;
    if (!digitsValue)
        return refuse(Reason::unsupportedDigits, *digits);
    const auto periodNumber = period ? number(*period) : rawValue(tokenPeriods::standard);
    const auto periodValue = periodNumber ? tokenPeriodsFrom(*periodNumber) : std::nullopt;
    if (!periodValue)
        return refuse(Reason::unsupportedPeriod, *period);
    // Any non-empty encoder refuses, whatever it names.
    if (encoder)
        return refuse(Reason::unsupportedEncoder, *encoder);

    auto token = create();
    token->Username = label->account;
    token->Issuer = issuer;
    token->TokenID = makeTokenID(token->Username, token->Issuer);
    token->Period = rawValue(*periodValue);
    token->Digits = rawValue(*digitsValue);
    token->Algorithm = rawValue(*algorithmValue);
    // Blanks inside a pasted secret ("JBSW Y3DP ...") are grouping, as in the add form.
    token->Secret = normalizedSecret(StringExt::removingWhitespace(secret.value_or(QString())));
    // Blanks are removed before normalising, so " jbsw y3dp " becomes "JBSWY3DP". A URI without a
    // secret yields an empty Secret.
    return {std::move(token), std::nullopt};
}

bool TokenModel::hasNonStandardSettings() const
{
    // True when any of period, digits or algorithm departs from 30, 6 and SHA-1; a period of 60
    // alone is enough.
    return !(Period == 30 && Digits == 6 && Algorithm == kSHA1);
}

std::optional<QString> TokenModel::refreshCode(qint64 second)
{
    // Without a secret, OTPToken keeps its previous value and none is returned.
    if (Secret.isEmpty())
        return std::nullopt;
    // Before 1970 there is no time step; the generator would take a negative time for the present moment.
    CoreOTP generator(shared_from_this());
    // A failed generation stores and returns an empty string, unlike the none returned for a
    // missing secret.
    OTPToken = second < 0 ? QString() : generator.generate(second).value_or(QString());
    return OTPToken;
}

QString TokenModel::groupedCode(const std::optional<QString>& code, int displayColumns)
{
    if (!code)
        return QStringLiteral("0");
    // Columns 0 and 2 give groups of three, so "123456" becomes "123 456 " with a trailing space;
    // other column counts give "12 34 56 ".
    const int groupSize = displayColumns == 0 || displayColumns == 2 ? 3 : 2;
    QString out;
    int inGroup = 0;
    for (const QStringView c : StringExt::characters(*code)) {
        out.append(c);
        if (++inGroup == groupSize) {
            out.append(u' ');
            inGroup = 0;
        }
    }
    return out;
}

std::optional<QUrl> TokenModel::otpauthURL() const
{
    // Strips the prefix so "HMAC-SHA256" is written as algorithm=SHA256, the form fromURL reads
    // back.
    const QString algorithm = QString(Algorithm).remove(QStringLiteral("HMAC-"));
    // The issuer goes both into the label and into an item, with the same trimmed text, so a
    // reader preferring either gets the same name.
    const QString text = QStringLiteral("otpauth://totp/") + encodeComponent(StringExt::trimmed(Issuer)) + u':' +
                         encodeComponent(StringExt::trimmed(Username)) + QStringLiteral("?secret=") +
                         encodeComponent(StringExt::trimmed(Secret)) + QStringLiteral("&issuer=") +
                         encodeComponent(StringExt::trimmed(Issuer)) + QStringLiteral("&period=") +
                         QString::number(Period) + QStringLiteral("&digits=") + QString::number(Digits) +
                         QStringLiteral("&algorithm=") + encodeComponent(algorithm);
    // Parsed strictly, so text QUrl does not accept in strict mode makes the method return none.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QVariantMap TokenModel::asDictionary(bool revealSecret) const
{
    QVariantMap dictionary;
    // Starts from the nine encoded members; with the secret hidden, the id string is replaced by
    // the QUuid value itself.
    for (const auto& [key, value] : encode().members)
        dictionary.insert(key, value);
    if (!revealSecret)
        dictionary.insert(QStringLiteral("id"), QVariant::fromValue(id));
    // Secret is always present, but masked unless revealSecret is set.
    dictionary.insert(QStringLiteral("Secret"), revealSecret ? Secret : QStringLiteral("***********"));
    return dictionary;
}

QMap<QString, QString> TokenModel::contentTextDictionary() const
{
    QMap<QString, QString> dictionary = settingsTextDictionary();
    // Content is the settings plus the secret, without id or TokenID, so two tokens with equal
    // names, settings and secret hash alike.
    dictionary.insert(QStringLiteral("Secret"), Secret);
    return dictionary;
}

QVariantMap TokenModel::exportDictionary(bool includeSettings) const
{
    QVariantMap dictionary{
        {QStringLiteral("Username"), Username},
        {QStringLiteral("Issuer"), Issuer},
        {QStringLiteral("Secret"), Secret},
    };
    if (includeSettings) {
        // Settings are exported with their raw stored values, so a non-standard period comes out
        // unchanged.
        dictionary.insert(
            QStringLiteral("warningLine"),
            QStringLiteral("***DO NOT CHANGE: Period,Digits and Algorithm, unless mandated by the Issuer ***"));
        dictionary.insert(QStringLiteral("Period"), Period);
        dictionary.insert(QStringLiteral("Digits"), Digits);
        dictionary.insert(QStringLiteral("Algorithm"), Algorithm);
    }
    return dictionary;
}

QMap<QString, QString> TokenModel::identityTextDictionary() const
{
    QMap<QString, QString> dictionary = settingsTextDictionary();
    // Identity adds the id and TokenID to the settings but leaves out the secret.
    dictionary.insert(QStringLiteral("id"), uuidText(id));
    dictionary.insert(QStringLiteral("TokenID"), TokenID);
    return dictionary;
}

QMap<QString, QString> TokenModel::settingsTextDictionary() const
{
    // Numbers are written as decimal text, so the hashed JSON holds only strings.
    return {
        {QStringLiteral("Username"), Username},
        {QStringLiteral("Issuer"), Issuer},
        {QStringLiteral("Period"), QString::number(Period)},
        {QStringLiteral("Digits"), QString::number(Digits)},
        {QStringLiteral("Algorithm"), Algorithm},
        {QStringLiteral("RowIndex"), QString::number(RowIndex)},
        {QStringLiteral("Synchronizable"), QString::number(Synchronizable)},
    };
}

QString TokenModel::contentHash(bool includeRowIndex) const
{
    // Other devices hash the same members, so the scope never takes part.
    QMap<QString, QString> content = contentTextDictionary();
    content.remove(QStringLiteral("Synchronizable"));
    // With includeRowIndex false, moving a token within the list does not change its hash.
    if (!includeRowIndex)
        content.remove(QStringLiteral("RowIndex"));
    return dictionaryHash(content);
}

QString TokenModel::dictionaryHash(const QMap<QString, QString>& dictionary)
{
    // QMap iterates its keys in sorted order, which gives equal content the same JSON text and
    // hash.
    return StringExt::sha1Hex(JsonText::writeCompact(dictionary));
}

JsonText::Object TokenModel::encode() const
{
    // Secret, Synchronizable and OTPToken are not part of the record.
    return {{
        {QStringLiteral("id"), uuidText(id)},
        {QStringLiteral("warningLine"), warningLine},
        {QStringLiteral("RowIndex"), RowIndex},
        {QStringLiteral("Username"), Username},
        {QStringLiteral("Issuer"), Issuer},
        {QStringLiteral("TokenID"), TokenID},
        {QStringLiteral("Period"), Period},
        {QStringLiteral("Digits"), Digits},
        {QStringLiteral("Algorithm"), Algorithm},
    }};
}

QString TokenModel::jsonText(bool sortedKeys) const
{
    const auto json = JsonText::write(QVariant::fromValue(encode()),
                                      sortedKeys ? JsonText::Style::compactSorted : JsonText::Style::pretty);
    // A failed write yields an empty string.
    return QString::fromUtf8(json.value_or(QByteArray()));
}
