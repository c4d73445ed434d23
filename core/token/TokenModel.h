#pragma once

// One token: a two-factor account with its Base32 secret, its code parameters, its place in the list and its last
// code, with every stored form it takes (item-comment JSON, dictionaries, otpauth URI, content hash).
#include "core/common/JsonText.h"
#include "core/token/OtpauthReading.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <QVariantMap>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

enum class tokenPeriods : qint64 { standard = 30, extended = 60 };
enum class tokenDigits : qint64 { standard = 6, medium = 7, large = 8 };
enum class tokenAlgorithms { standard, sha256, sha512 };

// Every case of an option enumeration, in declaration order (the order pickers list them in).
template <typename Enum> struct allCasesOf;
template <> struct allCasesOf<tokenPeriods>
{
    static constexpr std::array values{tokenPeriods::standard, tokenPeriods::extended};
};
template <> struct allCasesOf<tokenDigits>
{
    static constexpr std::array values{tokenDigits::standard, tokenDigits::medium, tokenDigits::large};
};
template <> struct allCasesOf<tokenAlgorithms>
{
    static constexpr std::array values{tokenAlgorithms::standard, tokenAlgorithms::sha256, tokenAlgorithms::sha512};
};
template <typename Enum> [[nodiscard]] constexpr const auto& allCases()
{
    return allCasesOf<Enum>::values;
}

// The raw values, and construction from one (exact match only).
[[nodiscard]] constexpr qint64 rawValue(tokenPeriods period)
{
    return static_cast<qint64>(period);
}
[[nodiscard]] constexpr qint64 rawValue(tokenDigits digits)
{
    return static_cast<qint64>(digits);
}
[[nodiscard]] QString rawValue(tokenAlgorithms algorithm);
[[nodiscard]] std::optional<tokenPeriods> tokenPeriodsFrom(qint64 rawValue);
[[nodiscard]] std::optional<tokenDigits> tokenDigitsFrom(qint64 rawValue);
[[nodiscard]] std::optional<tokenAlgorithms> tokenAlgorithmsFrom(const QString& rawValue);

class EmptyTokenModel;
class TokenModel;
using TokenModelPtr = std::shared_ptr<TokenModel>;

class TokenModel : public std::enable_shared_from_this<TokenModel>
{
    struct Key
    {
        explicit Key() = default;
    };

public:
    // A stored record that cannot be read: a member missing, of another JSON type, or an "id" that is no UUID.
    class DecodingError : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    // The keys of the keyed encoding, in the order they are written.
    static const QStringList CodingKeys;
    static inline const QString defaultWarningLine =
        QStringLiteral("PLEASE DO NOT CHANGE ANYTHING, THIS IS THE TOKEN CONFIGURATION");

    QUuid id;
    QString warningLine = defaultWarningLine;
    QString Username;
    QString Issuer;
    QString TokenID;
    qint64 Period = 30;
    qint64 Digits = 6;
    QString Algorithm = QStringLiteral("HMAC-SHA1");
    qint64 RowIndex = 0;
    qint64 Synchronizable = 1; // 1: the item lives in the synced keychain
    QString Secret;
    QString OTPToken = QStringLiteral("0"); // the code refreshCode made last; "" after it failed
    // Writes a secret the code generator repaired back to where the token is stored; the store that lists the token
    // sets it. Unset, a repair stays in memory.
    std::function<void(TokenModel&)> repairWriteBack;

    explicit TokenModel(Key) : id(QUuid::createUuid()) {}
    TokenModel(Key, const QUuid& id) : id(id) {}
    Q_DISABLE_COPY_MOVE(TokenModel)

    // The item-comment record: all nine members required, values kept as stored.
    [[nodiscard]] static TokenModelPtr decode(const QJsonObject& record);
    [[nodiscard]] static TokenModelPtr decode(const QByteArray& json);
    // The same for the record as text, as a keychain listing hands it out.
    [[nodiscard]] static TokenModelPtr decode(const QString& json);
    // All nine members required; the warning line dropped, period, digits and algorithm normalised.
    [[nodiscard]] static TokenModelPtr decodeNormalizing(const QJsonObject& record);

    [[nodiscard]] static QString normalizedSecret(const QString& secret);
    void setSecret(const QString& secret);

    [[nodiscard]] static TokenModelPtr make(const QString& username, const QString& issuer, tokenPeriods period,
                                            tokenDigits digits, tokenAlgorithms algorithm, qint64 rowIndex,
                                            const QString& secret, qint64 synchronizable);
    // The token the add or edit form describes (defined with the form model).
    [[nodiscard]] static TokenModelPtr fromForm(const EmptyTokenModel& form);
    // One object of an imported list; none when it is rejected.
    [[nodiscard]] static TokenModelPtr fromDictionary(const QVariantMap& dictionary);
    [[nodiscard]] static TokenModelPtr fromDictionary(const QJsonObject& dictionary);
    // An otpauth URI: a token (empty names and secret when the URI carries none), or the refusal of a setting this
    // system cannot compute or of text that is not UTF-8.
    [[nodiscard]] static OtpauthReading fromURL(const QUrl& url);

    [[nodiscard]] bool hasNonStandardSettings() const;

    // Makes the code of the whole second `second` (seconds since 1970) and keeps it as OTPToken: none without a secret,
    // "" when it cannot be made. May repair the stored secret on the way. The one way codes are made.
    std::optional<QString> refreshCode(qint64 second);
    // A code in groups of 3 (columns 0 or 2) or 2, each complete group followed by a space; "0" for no code.
    [[nodiscard]] static QString groupedCode(const std::optional<QString>& code, int displayColumns);

    [[nodiscard]] std::optional<QUrl> otpauthURL() const;

    // With revealSecret false the secret is masked and "id" is the QUuid itself, so that form is not JSON.
    [[nodiscard]] QVariantMap asDictionary(bool revealSecret) const;
    [[nodiscard]] QMap<QString, QString> contentTextDictionary() const;
    [[nodiscard]] QVariantMap exportDictionary(bool includeSettings) const;
    [[nodiscard]] QMap<QString, QString> identityTextDictionary() const;
    // SHA-1 of the compact sorted JSON of the content; compared by other devices through the list hash.
    [[nodiscard]] QString contentHash(bool includeRowIndex) const;
    // Compact with sorted keys, or pretty printed as the item comment.
    [[nodiscard]] QString jsonText(bool sortedKeys) const;
    // The nine members of the item-comment record, in order.
    [[nodiscard]] JsonText::Object encode() const;

    [[nodiscard]] static QString makeTokenID(const QString& username, const QString& issuer);
    [[nodiscard]] static QString dictionaryHash(const QMap<QString, QString>& dictionary);

    // Normalisation rules shared by the readers.
    [[nodiscard]] static qint64 normalizedPeriod(qint64 period);
    [[nodiscard]] static qint64 normalizedDigits(qint64 digits);
    [[nodiscard]] static QString normalizedAlgorithm(const QString& algorithm);

private:
    // What the content and identity dictionaries share: names, settings, row and scope.
    [[nodiscard]] QMap<QString, QString> settingsTextDictionary() const;
    [[nodiscard]] static TokenModelPtr create();
    [[nodiscard]] static TokenModelPtr create(const QUuid& id);
};
