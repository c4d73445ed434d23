/*
 * Holds the editable fields of one token for the add and edit forms. load copies a stored token
 * into the fields under a fresh id and remembers that token. The setters store a value and emit
 * its change signal, and makeTokenModel turns the fields into a token through
 * TokenModel::fromForm. rebase replays the user's edits onto a newer stored token by reloading the
 * remembered one to see what changed. contentHash fingerprints the fields so versions can be
 * compared.
 */
#include "core/token/EmptyTokenModel.h"

#include "core/common/StringExt.h"
#include "core/token/Base32.h"

namespace {

// Compared against StringExt::characterCount, not the UTF-16 length.
constexpr qsizetype minimumNameLength = 3;

} // namespace

EmptyTokenModel::EmptyTokenModel(QObject* parent) : QObject(parent) {}

EmptyTokenModel::~EmptyTokenModel() = default;

// Counted as typed, but a name of blanks alone would be saved as an empty one.
bool EmptyTokenModel::isAcceptableName(const QString& name)
{
    return StringExt::characterCount(name) >= minimumNameLength && !StringExt::isBlank(name);
}

EmptyTokenModel& EmptyTokenModel::shared()
{
    // Created once on first use and never deleted; it has no parent object.
    static EmptyTokenModel* const form = new EmptyTokenModel;
    return *form;
}

void EmptyTokenModel::load(const TokenModelPtr& token)
{
    // Each load makes a new id, and fromForm gives the built token this id rather than the loaded
    // token's.
    m_id = QUuid::createUuid();
    setUsername(token->Username);
    setIssuer(token->Issuer);
    setSecret(TokenModel::normalizedSecret(token->Secret));
    // Only 60 becomes the extended period, and only 7 and 8 the larger digit counts. Any other
    // stored value falls back to the standard option, as does an unknown algorithm name.
    setPeriod(token->Period == 60 ? tokenPeriods::extended : tokenPeriods::standard);
    setDigits(token->Digits == 7   ? tokenDigits::medium
              : token->Digits == 8 ? tokenDigits::large
                                   : tokenDigits::standard);
    setAlgorithm(tokenAlgorithmsFrom(token->Algorithm).value_or(tokenAlgorithms::standard));
    setRowIndex(token->RowIndex);
    setSynchronizable(token->Synchronizable);
    m_originalModel = token;
}

QString EmptyTokenModel::rebase(const TokenModelPtr& stored)
{
    const QString username = m_username;
    const QString issuer = m_issuer;
    const QString secret = m_secret;
    const tokenPeriods period = m_period;
    const tokenDigits digits = m_digits;
    const tokenAlgorithms algorithm = m_algorithm;
    const QUuid id = m_id;
    // Reloading the remembered token restores the values shown when it was loaded, so they can be
    // compared. With no remembered token nothing is reloaded, every field equals its snapshot, and
    // all fields come from `stored`.
    if (m_originalModel)
        load(m_originalModel);
    // As loaded before: what differs from it now is what the user changed.
    const bool keepUsername = username != m_username;
    const bool keepIssuer = issuer != m_issuer;
    const bool keepSecret = secret != m_secret;
    const bool keepPeriod = period != m_period;
    const bool keepDigits = digits != m_digits;
    const bool keepAlgorithm = algorithm != m_algorithm;
    // This also makes `stored` the remembered token; row index and Synchronizable always come from
    // it.
    load(stored);
    // Hashed before the user's values are put back, so the hash describes `stored` alone.
    const QString storedHash = contentHash();
    // load made a new id; the form keeps the one it had.
    m_id = id;
    if (keepUsername)
        setUsername(username);
    if (keepIssuer)
        setIssuer(issuer);
    if (keepSecret)
        setSecret(secret);
    if (keepPeriod)
        setPeriod(period);
    if (keepDigits)
        setDigits(digits);
    if (keepAlgorithm)
        setAlgorithm(algorithm);
    return storedHash;
}

void EmptyTokenModel::reset()
{
    m_id = QUuid::createUuid();
    setUsername({});
    setIssuer({});
    setSecret({});
    setPeriod(tokenPeriods::standard);
    setDigits(tokenDigits::standard);
    setAlgorithm(tokenAlgorithms::standard);
    // Row 0 and Synchronizable 1, the same values a freshly constructed form holds.
    setRowIndex(0);
    setSynchronizable(1);
}

bool EmptyTokenModel::isSecretValid() const
{
    // Names are checked before the secret. The alphabet check runs before the strict decode, and
    // only the strict decode catches bad lengths and stray bits.
    if (!isAcceptableName(m_issuer) || !isAcceptableName(m_username))
        return false;
    if (m_secret.isEmpty() || !StringExt::matchesBase32Alphabet(m_secret))
        return false;
    return Base32::decodesStrictly(m_secret);
}

bool EmptyTokenModel::hasChanges() const
{
    // Period, digits and algorithm are not counted, so a form whose only changes are options
    // reports none.
    return !m_issuer.isEmpty() || !m_username.isEmpty() || !m_secret.isEmpty();
}

QString EmptyTokenModel::contentHash() const
{
    // Period and digits enter as their enum values in decimal, the algorithm as its raw name.
    return TokenModel::dictionaryHash({
        {QStringLiteral("Username"), m_username},
        {QStringLiteral("Issuer"), m_issuer},
        {QStringLiteral("Secret"), m_secret},
        {QStringLiteral("Period"), QString::number(static_cast<qint64>(m_period))},
        {QStringLiteral("Digits"), QString::number(static_cast<qint64>(m_digits))},
        {QStringLiteral("Algorithm"), rawValue(m_algorithm)},
        {QStringLiteral("Synchronizable"), QString::number(m_synchronizable)},
    });
}

TokenModelPtr EmptyTokenModel::makeTokenModel(bool newToken, qsizetype tokensListed)
{
    // Only a new token is placed after the list: with 3 tokens listed it gets row index 3. An
    // edited token keeps the row it was loaded with.
    if (newToken)
        setRowIndex(tokensListed);
    return TokenModel::fromForm(*this);
}

TokenModelPtr TokenModel::fromForm(const EmptyTokenModel& form)
{
    // Names are trimmed here; the secret is passed as the form holds it.
    auto token = make(StringExt::trimmed(form.Username()), StringExt::trimmed(form.Issuer()), form.Period(),
                      form.Digits(), form.Algorithm(), form.RowIndex(), form.Secret(), form.Synchronizable());
    token->id = form.id();
    return token;
}

void EmptyTokenModel::setUsername(const QString& value)
{
    m_username = value;
    Q_EMIT UsernameChanged();
}

void EmptyTokenModel::setIssuer(const QString& value)
{
    m_issuer = value;
    Q_EMIT IssuerChanged();
}

void EmptyTokenModel::setSecret(const QString& value)
{
    m_secret = value;
    Q_EMIT SecretChanged();
}

void EmptyTokenModel::setPeriod(tokenPeriods value)
{
    m_period = value;
    Q_EMIT PeriodChanged();
}

void EmptyTokenModel::setDigits(tokenDigits value)
{
    m_digits = value;
    Q_EMIT DigitsChanged();
}

void EmptyTokenModel::setAlgorithm(tokenAlgorithms value)
{
    m_algorithm = value;
    Q_EMIT AlgorithmChanged();
}

void EmptyTokenModel::setRowIndex(qint64 value)
{
    m_rowIndex = value;
    Q_EMIT RowIndexChanged();
}

void EmptyTokenModel::setSynchronizable(qint64 value)
{
    m_synchronizable = value;
    Q_EMIT SynchronizableChanged();
}
