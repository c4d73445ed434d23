#pragma once

// A snapshot of both keychains side by side: the tokens of each, which are ticked for moving and which share their
// secret with a token of the other keychain (duplicates). Moves the ticked tokens across, deletes a duplicate, and
// reloads itself and the main token list afterwards. Lives on the GUI thread.
#include "app/migration/keychains.h"
#include "core/storage/KeychainWrapper.h"
#include "core/storage/ListChangeMessage.h"
#include "core/token/TokenModel.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUuid>
#include <functional>

class Corekin;
class NativeAlert;

class KeychainMigrator : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeychainMigrator)

public:
    struct Parts
    {
        KeychainWrapper store; // the application's store with default settings; scoped per keychain
        Corekin& root;         // this device's identity for the change message
        NativeAlert& alert;    // where refusals are reported
        std::function<void()> reloadTokenList;
        ChangeMessageSender sender; // empty: nothing is announced
    };

    // The lists of one keychain.
    struct Side
    {
        QHash<QUuid, bool> tokensSelect;
        QList<TokenModelPtr> tokensMigration; // by RowIndex, keychain order among equals
        QList<QUuid> duplicates;
        QList<TokenModelPtr> duplicateModels;
    };

    // What one move did.
    struct MoveResult
    {
        int moved = 0;
        QStringList refused; // "Issuer (User)" of each token the keychain kept where it was
        QStringList changed; // and of each another device changed or removed since it was listed
        int missing = 0;     // ticked ids without a token in the list
    };

    // Loads both keychains. Built on another thread, it moves to the GUI thread and loads there, so the first lists
    // are published where the views read them.
    explicit KeychainMigrator(Parts parts, QObject* parent = nullptr);
    ~KeychainMigrator() override;

    static KeychainMigrator& shared();
    static void install(KeychainMigrator* migrator);
    [[nodiscard]] static bool isInstalled();

    [[nodiscard]] const Side& side(keychains chain) const { return chain == keychains::cloud ? m_cloud : m_local; }
    [[nodiscard]] const QHash<QUuid, bool>& cloudTokensSelect() const { return m_cloud.tokensSelect; }
    [[nodiscard]] const QList<TokenModelPtr>& cloudTokensMigration() const { return m_cloud.tokensMigration; }
    [[nodiscard]] const QList<QUuid>& cloudDuplicates() const { return m_cloud.duplicates; }
    [[nodiscard]] const QList<TokenModelPtr>& cloudDuplicateModels() const { return m_cloud.duplicateModels; }
    [[nodiscard]] const QHash<QUuid, bool>& localTokensSelect() const { return m_local.tokensSelect; }
    [[nodiscard]] const QList<TokenModelPtr>& localTokensMigration() const { return m_local.tokensMigration; }
    [[nodiscard]] const QList<QUuid>& localDuplicates() const { return m_local.duplicates; }
    [[nodiscard]] const QList<TokenModelPtr>& localDuplicateModels() const { return m_local.duplicateModels; }
    [[nodiscard]] bool tokensLoaded() const { return m_tokensLoaded; }
    [[nodiscard]] bool showDeleteAlert() const { return m_showDeleteAlert; }
    void setShowDeleteAlert(bool show);

    // Ticks or unticks one token; a duplicate stays unticked.
    void setSelected(keychains chain, const QUuid& id, bool selected);
    [[nodiscard]] bool isSelected(keychains chain, const QUuid& id) const;
    // The number of ticked tokens of a keychain.
    [[nodiscard]] int selectedCount(keychains chain) const;

    // The steps of a full reload; each expects the lists emptied before.
    void clearLists();
    void loadTokens(keychains chain);
    void findDuplicates();
    // clearLists, loadTokens for both, findDuplicates, tokensLoaded: every token but the duplicates ticked.
    void reload();
    // A full reload that keeps the ticks on tokens still listed. Tokens new to a list, and a duplicate whose twin is
    // gone, come ticked until the user changes a tick of that list or clicks "none" or "all", and unticked from then
    // on.
    void reloadKeepingTicks();
    // Every token of the keychain but its duplicates.
    void setAllSelected(bool selected, keychains chain);

    // Whether the keychain to move into opens; says why when it does not (no cloud account, a damaged keychain).
    bool targetOpens(keychains to);
    // Each moves every ticked token it can, reports what the keychain refused, and always refreshes.
    MoveResult moveSelectedToLocal();
    MoveResult moveSelectedToCloud();
    // Deletes a duplicate's item from `chain`, reports a failure, and refreshes; true when the item is gone.
    bool deleteDuplicate(const TokenModelPtr& token, keychains chain);
    // A full reload that keeps the ticks, and the main list's reload; `changed` also announces the new cloud list to
    // the other devices.
    void refresh(bool changed);

    // Each loads first when the lists are not loaded.
    [[nodiscard]] bool hasCloudTokens();
    [[nodiscard]] bool hasLocalTokens();
    [[nodiscard]] int cloudTokenCount();
    [[nodiscard]] int localTokenCount();

    // SHA-1 over the sorted content hashes (row included) of the cloud list: what the token list of another device
    // that shows the cloud keychain will hash to.
    [[nodiscard]] QString cloudListHash() const;

Q_SIGNALS:
    // After a reload or clear that changed any list.
    void listsChanged();
    void selectionChanged(keychains chain);
    void tokensLoadedChanged(bool loaded);
    void showDeleteAlertChanged(bool show);

private:
    enum class Outcome { moved, changed, refused };

    Side& sideOf(keychains chain) { return chain == keychains::cloud ? m_cloud : m_local; }
    bool& userTicked(keychains chain) { return chain == keychains::cloud ? m_cloudTicked : m_localTicked; }
    MoveResult moveSelected(keychains from);
    Outcome moveOne(TokenModel& token, keychains from, qint64 rowIndex);
    [[nodiscard]] bool finishesInterruptedMove(const TokenModel& token, keychains from) const;
    void report(const MoveResult& result);
    // Tells the user of a token whose copies in the two keychains hold different secrets.
    void reportSplitTokens();
    void setTokensLoaded(bool loaded);
    void ensureLoaded();

    Parts m_parts;
    Side m_cloud;
    Side m_local;
    // The user changed a tick of that list, or set them all, since the load last ticked them all.
    bool m_cloudTicked = false;
    bool m_localTicked = false;
    bool m_tokensLoaded = false;
    bool m_showDeleteAlert = true;
    QSet<QUuid> m_reportedSplit;
};
