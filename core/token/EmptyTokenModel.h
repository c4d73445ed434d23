#pragma once

// The editable copy of a token behind the add and edit forms: validation, a content hash and the token it builds.
#include "core/token/TokenModel.h"

#include <QObject>
#include <QString>
#include <QUuid>

class EmptyTokenModel : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmptyTokenModel)
    Q_PROPERTY(QString Username READ Username WRITE setUsername NOTIFY UsernameChanged)
    Q_PROPERTY(QString Issuer READ Issuer WRITE setIssuer NOTIFY IssuerChanged)
    Q_PROPERTY(QString Secret READ Secret WRITE setSecret NOTIFY SecretChanged)

public:
    explicit EmptyTokenModel(QObject* parent = nullptr);
    ~EmptyTokenModel() override;

    static EmptyTokenModel& shared();

    // An issuer or account name that can be saved: at least 3 characters as typed, not all blank.
    [[nodiscard]] static bool isAcceptableName(const QString& name);

    // Fills the form from a token under a new id, remembering the token as originalModel.
    void load(const TokenModelPtr& token);
    // For an edit another device's change overtook: `stored` becomes the token edited, and each field keeps what the
    // user changed from the token loaded before, else shows the stored token. Gives the content hash of `stored` as
    // load() would leave it, to tell the user's changes from it.
    QString rebase(const TokenModelPtr& stored);
    // Back to the values of a new form; originalModel stays.
    void reset();

    // Issuer and account name of at least 3 characters, not all blank, and a non-empty secret the strict Base32
    // decoder accepts as typed (upper case, no padding).
    [[nodiscard]] bool isSecretValid() const;
    // Whether any of the three text fields holds text.
    [[nodiscard]] bool hasChanges() const;
    // Tells edits apart: names, secret, options and scope; not the row or the id.
    [[nodiscard]] QString contentHash() const;
    // The token this form describes; a new token goes after the `tokensListed` tokens of the list. Nothing is stored.
    [[nodiscard]] TokenModelPtr makeTokenModel(bool newToken, qsizetype tokensListed);

    [[nodiscard]] QUuid id() const { return m_id; }
    [[nodiscard]] QString Username() const { return m_username; }
    [[nodiscard]] QString Issuer() const { return m_issuer; }
    [[nodiscard]] QString Secret() const { return m_secret; }
    [[nodiscard]] tokenPeriods Period() const { return m_period; }
    [[nodiscard]] tokenDigits Digits() const { return m_digits; }
    [[nodiscard]] tokenAlgorithms Algorithm() const { return m_algorithm; }
    [[nodiscard]] qint64 RowIndex() const { return m_rowIndex; }
    [[nodiscard]] qint64 Synchronizable() const { return m_synchronizable; }
    [[nodiscard]] TokenModelPtr originalModel() const { return m_originalModel; }

    void setUsername(const QString& username);
    void setIssuer(const QString& issuer);
    void setSecret(const QString& secret);
    void setPeriod(tokenPeriods period);
    void setDigits(tokenDigits digits);
    void setAlgorithm(tokenAlgorithms algorithm);
    void setRowIndex(qint64 rowIndex);
    void setSynchronizable(qint64 synchronizable);

Q_SIGNALS:
    // Each assignment announces itself, also when the value stays the same.
    void UsernameChanged();
    void IssuerChanged();
    void SecretChanged();
    void PeriodChanged();
    void DigitsChanged();
    void AlgorithmChanged();
    void RowIndexChanged();
    void SynchronizableChanged();

private:
    QUuid m_id = QUuid::createUuid();
    QString m_username;
    QString m_issuer;
    QString m_secret;
    tokenPeriods m_period = tokenPeriods::standard;
    tokenDigits m_digits = tokenDigits::standard;
    tokenAlgorithms m_algorithm = tokenAlgorithms::standard;
    qint64 m_rowIndex = 0;
    qint64 m_synchronizable = 1;
    TokenModelPtr m_originalModel;
};
