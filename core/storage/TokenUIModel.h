#pragma once

// The one shared, observable token list: loaded whole from the keychain, selected, copied, changed, reordered and
// hashed, each change announced to the user's other devices. Runs wholly on its caller's thread.
#include "core/common/AppErrors.h"
#include "core/storage/ClosedKeychain.h"
#include "core/storage/KeychainWrapper.h"
#include "core/storage/ListChangeMessage.h"
#include "core/storage/TokenKeychain.h"
#include "core/token/TokenModel.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>

class Clock;
class Corekin;
class NativeAlert;
class Pasteboard;

// Where a UUID is required but no token is meant.
inline const QUuid nilID{};

class TokenUIModel : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TokenUIModel)

public:
    // What the list works with, handed in by whoever assembles it.
    struct Parts
    {
        KeychainWrapper store; // names the keychain; the list scopes it to the synced or the local one per call
        Corekin& root;         // cloud use, this device's identity, the health of the token data
        NativeAlert& alert;    // where an unreadable secret is reported
        Clock& clock;          // the time codes are made for
        Pasteboard* pasteboard = nullptr; // copies go here; without one every copy fails
    };

    explicit TokenUIModel(Parts parts, QObject* parent = nullptr);
    ~TokenUIModel() override;

    // The application's list, as the assembler installed it.
    static TokenUIModel& shared();
    static void install(TokenUIModel* list);

    void setPasteboard(Pasteboard* pasteboard) { m_pasteboard = pasteboard; }
    // The cloud's sender, wired by the assembler; until then no change is announced.
    void setChangeMessageSender(ChangeMessageSender sender) { m_sender = std::move(sender); }

    // The store's operations on a token's own item, as this list performs them.
    [[nodiscard]] const TokenKeychain& tokenKeychain() const { return m_tokenKeychain; }

    // Rebuilds the whole list from the keychain the root object names. Never throws: undecodable secrets end in
    // an alert and a worse appStateError.
    void loadTokens();

    // When the keychain in use (or the one `cloud` names) cannot be opened, says so as a load does and returns
    // true; for a failed save to give its cause. The keychain in use then lists nothing, as after a load.
    bool reportClosedKeychain(std::optional<bool> cloud = std::nullopt);
    // The keychain the last load could not open, and why; none after a load that opened it.
    [[nodiscard]] const std::optional<ClosedKeychain>& closedKeychain() const { return m_closed; }
    // Loads again after a load that could not open the keychain: access may be back. The user is told again only
    // when the cause changed.
    void reopenClosedKeychain();

    // Each does nothing while the list is empty.
    void selectToken(const QUuid& id);
    void selectNextToken();
    void selectPreviousToken();
    void selectFirstToken();
    void selectLastToken();
    // After a change: the token last inserted when listed, else a listed selection, else the first.
    void repairSelection();

    // Puts the code of the whole second `second` (the one the countdown shows) of the token, else the selected one,
    // else the first, on the pasteboard. False when nothing was copied: refused while in grace with `checkGrace`
    // ("forbidden"), or no code ("ERROR").
    bool copyToken(const std::optional<QUuid>& id, bool checkGrace, qint64 second);
    bool copySelectedToken(bool checkGrace, qint64 second);

    // SHA-1 over the sorted content hashes (row included) of the listed tokens; other devices compare it.
    [[nodiscard]] QString listHash() const;

    // Adds a new token, replaces the token with the same secret, or updates the one with the same TokenID; the two
    // latter only with `replaceDuplicate`, the new token taking the replaced one's place. `shown`, when given, is the
    // token under that TokenID as the user saw it when agreeing to replace it: the write goes over it only while it is
    // still stored so, whatever the list holds by now (OTPError::TokenNotFound, the list read again, when not). A new
    // token repairs the item the last load reported unreadable under its TokenID; one whose TokenID another device
    // took since the list was read is not added (OTPError::DuplicateToken, the list read again so that it shows or
    // reports that token). `skipReload` leaves reading the list again to the caller (an announcement then carries no
    // hash) and `silent` announces nothing, whichever road the save takes: a batch reads and announces once for all.
    // Throws OTPError.
    void saveToken(const TokenModelPtr& token, bool replaceDuplicate = false, bool skipReload = false,
                   bool silent = false, const TokenModel* shown = nullptr);
    // False when the keychain no longer held the token as listed: another device changed or deleted it first. The
    // list is then read again and nothing is announced, since nothing changed here. Throws OTPError.
    bool deleteToken(const QUuid& id, bool skipReload = false, bool silent = false);
    // The same for the token as it was listed when the user chose it, listed now or not.
    bool deleteToken(const TokenModel& listed, bool skipReload = false, bool silent = false);
    // Writes the order of tokenListIds into the row indices that changed and reloads; announces only when a row was
    // written.
    void saveOrder();
    // Whether the last load reported an item under `tokenID` unreadable; a token added under it repairs that item.
    [[nodiscard]] bool reportedUnreadable(const QString& tokenID) const { return m_reported.contains(tokenID); }
    // Whether this program deleted the token under `id`; a page still holding it then says so instead of naming another
    // device.
    [[nodiscard]] bool deletedHere(const QUuid& id) const { return m_deletedHere.contains(id); }
    // Hands the change to the installed sender when the cloud is in use; `type` is a ListChangeMessage type.
    void announce(const QString& type, const TokenModelPtr& token, const QString& hashCheck);

    [[nodiscard]] const QHash<QUuid, TokenModelPtr>& tokenList() const { return m_tokenList; }
    [[nodiscard]] const QList<QUuid>& tokenListIds() const { return m_tokenListIds; }
    // -1 until the first load ends, then the number of tokens the last load published.
    [[nodiscard]] qint64 tokensLoaded() const { return m_tokensLoaded; }
    [[nodiscard]] std::optional<QUuid> SelectedToken() const { return m_selectedToken; }
    [[nodiscard]] std::optional<QUuid> lastInsertID() const { return m_lastInsertID; }
    [[nodiscard]] QString copiedTokenIssuer() const { return m_copiedTokenIssuer; }
    [[nodiscard]] bool tokenInGrace() const { return m_tokenInGrace; }

    // What the views change themselves: the dragged order, the selection, the grace flag, the overlay's text.
    void setTokenListIds(const QList<QUuid>& ids);
    void setSelectedToken(const std::optional<QUuid>& id);
    void setTokenInGrace(bool inGrace);
    void setCopiedTokenIssuer(const QString& issuer);

Q_SIGNALS:
    // One signal per published property, emitted at every publication, also of an unchanged value.
    void tokenListChanged();
    void tokenListIdsChanged();
    void tokensLoadedChanged();
    void SelectedTokenChanged();
    void lastInsertIDChanged();
    void copiedTokenIssuerChanged();
    void tokenInGraceChanged();
    void closedKeychainChanged();

private:
    void publishTokens(const QList<TokenModelPtr>& tokens);
    void setTokenList(const QHash<QUuid, TokenModelPtr>& tokens);
    void setTokensLoaded(qint64 count);
    void setLastInsertID(const std::optional<QUuid>& id);
    [[nodiscard]] bool isListed(const std::optional<QUuid>& id) const;
    // Without `skipReload` the list is read again and the announcement carries its hash; `silent` announces nothing.
    void reloadAndAnnounce(const QString& type, const TokenModelPtr& token, bool skipReload = false,
                           bool silent = false);
    // Stores `token` in place of the listed token, if that is still what is stored (OTPError::TokenNotFound, the list
    // read again, when not); `failure` when the keychain fails.
    void replaceListed(const TokenModel& listed, const TokenModel& token, OTPError failure);
    // Stores `token` in the place of `replaced` (its row too), as replaceListed() does; the last inserted then.
    void replace(const TokenModel& replaced, const TokenModelPtr& token, OTPError failure);
    // The add road: a new item, or the repair of the item reported unreadable under its TokenID.
    void add(const TokenModelPtr& token, bool skipReload, bool silent);
    // `duplicate` when an item the last load did not report unreadable is stored under the TokenID.
    [[nodiscard]] TokenKeychain::Write addOrRepair(const TokenModel& token);
    // Whether `stored` (none: it does not open) is the item the last load reported unreadable under token's TokenID.
    [[nodiscard]] bool isReportedUnreadable(const TokenModel& token,
                                            const std::optional<KeychainItemModel>& stored) const;
    // An add found its TokenID taken by a token the list did not show: the list read again, the error to throw.
    [[nodiscard]] OTPError takenElsewhere();
    [[nodiscard]] QString hashToAnnounce() const;
    [[nodiscard]] KeychainWrapper storeFor(bool synchronizable) const { return m_store.scoped(synchronizable); }
    void showLoadAlert(const QStringList& failures, int unreadable, bool cloud);
    void showKeychainAlert(const ClosedKeychain& closed);
    [[nodiscard]] ClosedKeychain diagnose(bool cloud, OSStatus status) const;
    void setClosedKeychain(const std::optional<ClosedKeychain>& closed);
    void publishClosed(const ClosedKeychain& closed);
    void publishEmpty();
    [[nodiscard]] QString keychainLocation(bool cloud) const;
    void recovered();

    KeychainWrapper m_store;
    TokenKeychain m_tokenKeychain;
    Corekin& m_root;
    NativeAlert& m_alert;
    Clock& m_clock;
    Pasteboard* m_pasteboard;
    ChangeMessageSender m_sender;

    QHash<QUuid, TokenModelPtr> m_tokenList;
    QList<QUuid> m_tokenListIds;
    qint64 m_tokensLoaded = -1;
    std::optional<QUuid> m_selectedToken;
    std::optional<QUuid> m_lastInsertID;
    QString m_copiedTokenIssuer = QStringLiteral("ERROR");
    bool m_tokenInGrace = false;
    std::optional<ClosedKeychain> m_closed;
    bool m_alertNewCauseOnly = false;
    // The highest RowIndex of the listed tokens and of those added since; none while nothing is listed.
    std::optional<qint64> m_highestRowIndex;
    // What the last load reported unreadable, by TokenID: the item as listed when it opened without a usable secret,
    // none when it did not open.
    struct Reported
    {
        int synchronizable = 0;
        std::optional<KeychainItemModel> read;
    };
    QHash<QString, Reported> m_reported;
    QSet<QUuid> m_deletedHere;
};
