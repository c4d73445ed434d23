#pragma once

// The import and export state behind the import/export page: readers of JSON texts, otpauth and migration URIs
// that turn them into proposals, the review lists (new, duplicate, conflicting, refused), the save of the chosen
// tokens, and the JSON export and example documents.
//
// Readers may run on a worker thread (one at a time); everything else belongs to the main thread. Alerts always
// reach the main thread queued.
#include "core/common/AppErrors.h"
#include "core/storage/ListChangeMessage.h"
#include "core/token/TokenModel.h"
#include "framework/importexport/SimpleDocument.h"
#include "platform/dispatch/SerialQueue.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <mutex>
#include <optional>

class TokenUIModel;

// What the model uses of the rest of the application; every unset function takes the running application's own.
struct ImportExportDevice
{
    TokenUIModel* tokens = nullptr;
    // True while tokens go to the Cloud keychain.
    std::function<bool()> cloudEnabled;
    // The one change message of a batch import; none is sent while the cloud is off or without a sender.
    ChangeMessageSender sendChange;
    std::function<QString()> senderID;
    std::function<QString()> deviceName;
    // Shows an alert; always called on the main thread.
    std::function<void(AppErrors)> showAlert;
};

// An import the token reader would not take, shown in the review with the reason.
struct RefusedImport
{
    QString label;
    QString reason;
};

class ImportExportUIModel : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImportExportUIModel)

public:
    explicit ImportExportUIModel(ImportExportDevice device, QObject* parent = nullptr);
    ~ImportExportUIModel() override;

    // The program's model, as the assembler installed it; a detached one for views built outside the program.
    static ImportExportUIModel& shared();
    static void install(ImportExportUIModel* model);

    // The one worker thread that runs the readers of dropped files.
    [[nodiscard]] SerialQueue& readers() { return m_readers; }

    // The label of a review row, named as everywhere else (TokenName).
    [[nodiscard]] static QString tokenLabel(const QString& issuer, const QString& username);
    [[nodiscard]] static QString tokenLabel(const TokenModel& token);

    // ---- Export
    // Fills the document with every stored token, secrets in the clear; false (document unchanged) without tokens.
    bool exportJSON();
    // Fills the document with `count` placeholder tokens; always true.
    bool exampleJSON(int count, bool full);
    [[nodiscard]] const SimpleDocument& jsonExportDoc() const { return m_jsonExportDoc; }
    // Writes the document to `path` (mode 0600) and wipes it from memory; the reason when it failed.
    [[nodiscard]] std::optional<QString> writeJSONExport(const QString& path);
    void wipeJSONExport();

    // ---- Readers: each appends proposals (or refused rows) and returns its failure, if any. `source` names where
    // the text came from (a dropped file, one of the links opened together): its failure is then a refused row
    // saying what was wrong with it, so that a drop or a set of links is answered once; without a source the
    // failure is an alert. An entry of a JSON list that cannot be read is a refused row either way.
    std::optional<AppErrors> importJSON(const QString& text, const QString& source = {});
    std::optional<AppErrors> importURI(const QString& text, const QString& source = {});
    std::optional<AppErrors> importMigration(const QString& text, const QString& source = {});
    // For opened URLs: clears, reads every link and builds one review; true when anything is up for review.
    bool importScanned(const QStringList& links);
    bool importScanned(const QString& text);
    // Drops one file of a drop: records a failure that the review lists (an unreadable file, an image without code).
    void refuseFile(const QString& fileName, const QString& reason);

    // ---- Review
    void clearImport();
    void buildImportLists();
    // Saves the chosen new tokens; a chosen conflict takes the place of the token under its name, stored or
    // chosen in this import. Throws OTPError:
    // ImportTokenlistEmpty (nothing chosen), ImportNoImport (every save failed; lists kept), ImportPartial (some
    // failed: the saved ones leave the lists, the failed ones stay chosen for another try). Returns the count saved.
    // A conflict replaces the stored token only as the review showed it.
    int importSelected();
    // The labels of the stored tokens the last import did not replace because another device changed them after
    // the review showed them; chosen again, those rows replace them as stored now.
    [[nodiscard]] const QStringList& notReplaced() const { return m_notReplaced; }
    // The labels of the stored tokens the last import did not replace because another device deleted them after the
    // review showed them: adding them back would undo that delete unasked, so their rows wait unticked among the new
    // tokens.
    [[nodiscard]] const QStringList& deletedElsewhere() const { return m_deletedElsewhere; }
    // The same for the stored tokens deleted on this device while the review was open.
    [[nodiscard]] const QStringList& deletedHere() const { return m_deletedHere; }
    // The labels of the new tokens the last import did not add because another device stored a token under their
    // name meanwhile: with another secret, the row now waits unticked among the conflicts, to replace that token;
    // with the same secret (alreadyStored), it is a duplicate.
    [[nodiscard]] const QStringList& addedElsewhere() const { return m_addedElsewhere; }
    [[nodiscard]] const QStringList& alreadyStored() const { return m_alreadyStored; }
    // A chosen row whose secret another device stored meanwhile under another name; the row is a duplicate now.
    struct StoredAs
    {
        QString row;    // the row's label
        QString stored; // the label of the token that holds its secret
    };
    [[nodiscard]] const QList<StoredAs>& storedUnderOtherNames() const { return m_storedUnderOtherNames; }
    // A stored token that another device renamed after the review showed it.
    struct Renamed
    {
        QString was; // its label as the review showed it
        QString now; // its label as stored now
    };
    // The stored tokens the last import did not replace because another device renamed them after the review showed
    // them. The token keeps its secret under its new name; the row's name is another token's now, or none's, so the
    // row waits unticked where the review lists such a row.
    [[nodiscard]] const QList<Renamed>& renamedAway() const { return m_renamedAway; }
    // The new rows the last import did not add because another device renamed a token the review showed under
    // another name to theirs: the row waits unticked among the conflicts, where replacing would overwrite the secret
    // that token had under its old name.
    [[nodiscard]] const QList<Renamed>& renamedOnto() const { return m_renamedOnto; }
    // The labels of the stored tokens the last import did not replace because they hold what the row would write
    // already (another device made the same replacement): the row is a duplicate, with nothing left to write.
    [[nodiscard]] const QStringList& replacedAlready() const { return m_replacedAlready; }
    // The labels of the chosen tokens the last import failed to save for any other reason; they stay chosen.
    [[nodiscard]] const QStringList& otherFailed() const { return m_otherFailed; }
    // The labels of the rows the last import saved.
    [[nodiscard]] const QStringList& imported() const { return m_imported; }

    [[nodiscard]] QList<TokenModelPtr> proposedImportList() const;
    [[nodiscard]] bool hasPendingRefusals() const;
    [[nodiscard]] const QList<TokenModelPtr>& importTokenList() const { return m_importTokenList; }
    [[nodiscard]] const QList<TokenModelPtr>& importDuplicateTokenList() const { return m_importDuplicateTokenList; }
    // New secrets under the issuer and account of a stored token or of an earlier new token of this import:
    // imported only when chosen, replacing that token.
    [[nodiscard]] const QList<TokenModelPtr>& importConflictTokenList() const { return m_importConflictTokenList; }
    [[nodiscard]] const QList<RefusedImport>& importRefusedList() const { return m_importRefusedList; }
    [[nodiscard]] const QHash<QUuid, bool>& importSelection() const { return m_importSelection; }
    [[nodiscard]] bool isSelected(const QUuid& id) const { return m_importSelection.value(id, false); }
    void setSelected(const QUuid& id, bool selected);
    // True when at least one listed row is chosen.
    [[nodiscard]] bool hasSelection() const;
    [[nodiscard]] int totalRows() const { return m_totalRows; }

Q_SIGNALS:
    void jsonExportDocChanged();
    void importSelectionChanged();
    void totalRowsChanged();
    // The lists were rebuilt or emptied.
    void importListsChanged();

private:
    struct Failure
    {
        AppErrors alert;
        QString reason; // what was wrong with the text, for a refused row
    };
    void raise(AppErrors error);
    // Raises the alert, or lists the named source as refused with the reason.
    std::optional<AppErrors> failed(const QString& source, const Failure& failure);
    void propose(const TokenModelPtr& token);
    void refuse(const QString& label, const QString& reason);
    // The reason a token of these parameters cannot be used; none when it can.
    [[nodiscard]] std::optional<QString> unsupportedJSONParameter(const QJsonObject& object) const;
    std::optional<Failure> proposeURL(const QUrl& url);
    void setTotalRows(int rows);
    [[nodiscard]] int reviewRowCount() const;

    // ---- The roads of a chosen row
    struct Choice
    {
        TokenModelPtr token;
        TokenModelPtr replaces; // the stored token the review showed under its name; none for a new token
    };
    enum class Landed { saved, overtaken, failed };
    [[nodiscard]] QList<Choice> chosenRows() const;
    // Keeps the last chosen row of each name; the ids of the others, by the id of the row that takes their place.
    static QHash<QUuid, QUuid> keepLastUnderEachName(QList<Choice>& chosen);
    // `token` is the row's copy to save; a row another device overtook is turned by takenMeanwhile or left chosen
    // to replace the token as stored now.
    Landed importNew(const QUuid& rowID, const TokenModelPtr& token, bool batch);
    Landed importReplacing(const QUuid& rowID, const TokenModelPtr& token, const TokenModelPtr& replaces, bool batch);
    // After a save of the row refused as a duplicate: when the list now shows a token with the row's secret, under
    // any name, turns the row into a duplicate; else, `byName`, when it shows a token under the row's name, into a
    // conflict with that token. Says so above; false when the list shows neither.
    bool takenMeanwhile(const QUuid& rowID, const TokenModel& token, bool byName);
    // Takes the row out of the new and conflict lists.
    TokenModelPtr takeRow(const QUuid& rowID);
    // The row's very token is stored: it moves among the duplicates, with nothing left to choose.
    void settleRow(const QUuid& rowID);
    // Lists the row where a review built now would (a duplicate, a conflict with the token under its name, else a new
    // token), unticked: what it would write now is not what the user chose.
    void relistRow(const QUuid& rowID, const TokenModel& token);
    // The replacement of the row is stored already: settled, and said so.
    Landed replacedAlike(const QUuid& rowID, const TokenModel& token);
    [[nodiscard]] TokenModelPtr listedUnder(const QString& tokenID) const;
    [[nodiscard]] TokenModelPtr listedWithSecret(const QString& secret) const;
    // One reload and one change message for the tokens a batch saved; `only` is the one row saved, if just one was.
    void announceBatch(qsizetype saved, const Choice& only, bool cloud);
    // After a partial import: only the rows that failed stay, still chosen.
    void keepOnlyFailedRows(const QSet<QUuid>& saved, const QHash<QUuid, QUuid>& supersededBy);
    void setJsonExportDoc(const QString& text);
    [[nodiscard]] TokenUIModel& tokens() const;

    ImportExportDevice m_device;
    SimpleDocument m_jsonExportDoc;

    mutable std::mutex m_proposalMutex; // readers may run on a worker thread
    QList<TokenModelPtr> m_proposedImportList;
    QList<RefusedImport> m_proposedRefusals;

    QList<TokenModelPtr> m_importTokenList;
    QList<TokenModelPtr> m_importDuplicateTokenList;
    QList<TokenModelPtr> m_importConflictTokenList;
    QList<RefusedImport> m_importRefusedList;
    QHash<QUuid, bool> m_importSelection;
    // Conflict row id -> the stored token it replaces, as the review showed it.
    QHash<QUuid, TokenModelPtr> m_replacing;
    // The stored tokens as the review showed them, by id: a token under another name now was renamed since.
    QHash<QUuid, TokenModelPtr> m_shown;
    QStringList m_notReplaced;
    QStringList m_deletedElsewhere;
    QStringList m_deletedHere;
    QStringList m_addedElsewhere;
    QStringList m_alreadyStored;
    QList<StoredAs> m_storedUnderOtherNames;
    QList<Renamed> m_renamedAway;
    QList<Renamed> m_renamedOnto;
    QStringList m_replacedAlready;
    QStringList m_otherFailed;
    QStringList m_imported;
    int m_totalRows = 0;

    SerialQueue m_readers{"Serial queue"}; // last: joined before the state it reads goes
};
