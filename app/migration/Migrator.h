#pragma once

// The converter of the previous generation's tokens: bare generic-password items of the device keychain whose
// service is "Orvane: " + issuer + ":" + user name and whose value is the secret. Each is stored as a token through
// the token list and then deleted; what cannot be converted stays in the keychain and is counted.
#include "core/storage/ListChangeMessage.h"
#include "core/token/TokenModel.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

class Corekin;
class Keychain;
class NativeAlert;
class TokenUIModel;

// One item of the previous generation, as the search found it.
struct migrationToken
{
    QString account;
    QString service;
};

class Migrator
{
public:
    struct Parts
    {
        Keychain& keychain; // the device's; the old items never lived in the cloud account's
        TokenUIModel& tokens;
        Corekin& root; // which keychain receives the tokens, and this device's identity
        NativeAlert& alert;
        ChangeMessageSender sender; // empty: nothing is announced
    };

    static inline const QString servicePrefix = QStringLiteral("Orvane: ");

    explicit Migrator(Parts parts);
    virtual ~Migrator() = default;
    Migrator(const Migrator&) = delete;
    Migrator& operator=(const Migrator&) = delete;

    static Migrator& shared();
    static void install(Migrator* migrator);

    QList<migrationToken> tokensFound;
    int importError = 0; // failures of the current conversion: unreadable items, bad secrets, refused saves
    QString lastError;   // the keychain's message for the last failed read
    // Of the last conversion: items passed over because they do not make a token (no user name in the service, a
    // value that is not text), items whose token is stored already, and items converted.
    int skipped = 0;
    int duplicates = 0;
    int converted = 0;

    // Replaces tokensFound with the old items the device keychain holds now.
    virtual void findTokens();
    // Converts every item of tokensFound.
    virtual void migrateTokens();
    // One old item as a token; none when it cannot be read (counted as an error) or is no token (skipped).
    virtual TokenModelPtr readToken(const QString& account, const QString& service);
    // True when the item is gone, also when it was gone already.
    virtual bool deleteLegacyItem(const QString& account, const QString& service);

    // Issuer and user name of an old item. The account is the user name, so a name holding ":" stays whole; none
    // when the service does not name both.
    [[nodiscard]] static std::optional<std::pair<QString, QString>> namesOf(const QString& account,
                                                                            const QString& service);

private:
    // The stored token the item would collide with: `same` when it is this very token already.
    enum class Collision { none, same, other };
    [[nodiscard]] Collision collision(const TokenModel& token, const QList<TokenModelPtr>& savedNow) const;
    void showBadSecrets(const QStringList& entries);

    Parts m_parts;
};
