#include "framework/importexport/ImportExportUIModel.h"

#include "core/common/Corekin.h"
#include "core/common/NativeAlert.h"
#include "core/common/StringExt.h"
#include "core/storage/TokenUIModel.h"
#include "core/token/Base32.h"
#include "core/token/CoreOTP.h"
#include "core/token/TokenName.h"
#include "framework/AssignChanged.h"
#include "framework/FrameworkLog.h"
#include "framework/importexport/JsonTokenEntry.h"
#include "messages/CorekinProtobuf.h"
#include "platform/assembly/SharedInstance.h"
#include "platform/dispatch/MainQueue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>

namespace {

const QString otpauthPrefix = QStringLiteral("otpauth://totp/");
// Read only to be listed as refused with its reason.
const QString counterBasedPrefix = QStringLiteral("otpauth://hotp/");
const QString migrationPrefix = QStringLiteral("otpauth-migration://offline");

bool isSingleTokenURI(const QString& text)
{
    return text.startsWith(otpauthPrefix) || text.startsWith(counterBasedPrefix);
}

// Links as people type them and some generators write them carry literal blanks ("Some Issuer", "JBSW Y3DP");
// the tolerant parse encodes them, and the reader decodes them back.
QUrl linkURL(const QString& text)
{
    return QUrl(text, QUrl::TolerantMode);
}

// One secret in every spelling (case, padding, a trailing character that adds no bits) gives one key.
QByteArray secretKey(const QString& secret)
{
    try {
        return Base32::lenientDecode(secret);
    } catch (const Base32::Error&) {
        return QByteArrayLiteral("text:") + secret.toUtf8();
    }
}

// Whether `stored` is what writing `row` would store: its name, settings, keychain and secret.
bool holdsRow(const TokenModel& stored, const TokenModel& row)
{
    return stored.TokenID == row.TokenID && stored.Issuer == row.Issuer && stored.Username == row.Username &&
           stored.Period == row.Period && stored.Digits == row.Digits && stored.Algorithm == row.Algorithm &&
           stored.Synchronizable == row.Synchronizable && secretKey(stored.Secret) == secretKey(row.Secret);
}

bool isStrictBase32(const QString& secret)
{
    if (secret.isEmpty())
        return false;
    try {
        (void)Base32::decode(secret);
        return true;
    } catch (const Base32::Error&) {
        return false;
    }
}

} // namespace

ImportExportUIModel::ImportExportUIModel(ImportExportDevice device, QObject* parent)
    : QObject(parent), m_device(std::move(device))
{
    if (!m_device.cloudEnabled)
        m_device.cloudEnabled = [] { return Corekin::shared().iCloudEnabled.load(); };
    if (!m_device.senderID)
        m_device.senderID = [] { return Corekin::shared().appUUID; };
    if (!m_device.deviceName)
        m_device.deviceName = [] { return Corekin::shared().deviceName; };
    if (!m_device.showAlert)
        m_device.showAlert = [](AppErrors error) { NativeAlert::shared().show(error); };
}

ImportExportUIModel::~ImportExportUIModel()
{
    wipeJSONExport();
}

ImportExportUIModel& ImportExportUIModel::shared()
{
    if (SharedInstance<ImportExportUIModel>::isInstalled())
        return SharedInstance<ImportExportUIModel>::get("ImportExportUIModel");
    static ImportExportUIModel* const detached = new ImportExportUIModel(ImportExportDevice{});
    return *detached;
}

void ImportExportUIModel::install(ImportExportUIModel* model)
{
    SharedInstance<ImportExportUIModel>::install(model);
}

QString ImportExportUIModel::tokenLabel(const QString& issuer, const QString& username)
{
    return TokenName::of(issuer, username).label();
}

QString ImportExportUIModel::tokenLabel(const TokenModel& token)
{
    return tokenLabel(token.Issuer, token.Username);
}

TokenUIModel& ImportExportUIModel::tokens() const
{
    // The application's list is looked up when first used: pages built before the device is assembled (and in
    // tests of other pages) must not need it.
    return m_device.tokens ? *m_device.tokens : TokenUIModel::shared();
}

void ImportExportUIModel::raise(AppErrors error)
{
    MainQueue::async([show = m_device.showAlert, error] { show(error); });
}

// ---- Export

bool ImportExportUIModel::exportJSON()
{
    TokenUIModel& list = tokens();
    if (list.tokensLoaded() < 0)
        list.loadTokens();
    if (list.tokensLoaded() == 0 || list.tokenList().isEmpty())
        return false;
    QVariantList dictionaries;
    dictionaries.reserve(list.tokenList().size());
    // In row order, so that two exports of one list are the same file.
    QSet<QUuid> written;
    for (const QUuid& id : list.tokenListIds()) {
        if (const TokenModelPtr token = list.tokenList().value(id); token && !written.contains(id)) {
            dictionaries.append(token->asDictionary(true));
            written.insert(id);
        }
    }
    for (auto it = list.tokenList().cbegin(); it != list.tokenList().cend(); ++it) {
        if (!written.contains(it.key()))
            dictionaries.append(it.value()->asDictionary(true));
    }
    setJsonExportDoc(Corekin::shared().jsonString(dictionaries, false).value_or(QStringLiteral("no data")));
    return true;
}

bool ImportExportUIModel::exampleJSON(int count, bool full)
{
    const TokenModelPtr placeholder = TokenModel::make(
        QStringLiteral("Your-Username-here"), QStringLiteral("Issuer-of-Token"), tokenPeriods::standard,
        tokenDigits::standard, tokenAlgorithms::standard, 0, QString(15, u'*'), 1);
    QVariantList dictionaries;
    for (int i = 0; i < std::max(count, 1); ++i)
        dictionaries.append(placeholder->exportDictionary(full));
    setJsonExportDoc(Corekin::shared().jsonString(dictionaries, false).value_or(QStringLiteral("no data")));
    return true;
}

void ImportExportUIModel::setJsonExportDoc(const QString& text)
{
    m_jsonExportDoc.wipe();
    m_jsonExportDoc.message = text;
    Q_EMIT jsonExportDocChanged();
}

std::optional<QString> ImportExportUIModel::writeJSONExport(const QString& path)
{
    auto failure = m_jsonExportDoc.write(path);
    wipeJSONExport();
    return failure;
}

void ImportExportUIModel::wipeJSONExport()
{
    if (m_jsonExportDoc.message.isEmpty())
        return;
    m_jsonExportDoc.wipe();
    Q_EMIT jsonExportDocChanged();
}

// ---- Readers

void ImportExportUIModel::propose(const TokenModelPtr& token)
{
    token->setSecret(CoreOTP::shared().correctTrailingCharacters(token->Secret));
    const std::lock_guard lock(m_proposalMutex);
    m_proposedImportList.append(token);
}

void ImportExportUIModel::refuse(const QString& label, const QString& reason)
{
    const std::lock_guard lock(m_proposalMutex);
    m_proposedRefusals.append(RefusedImport{label, reason});
}

void ImportExportUIModel::refuseFile(const QString& fileName, const QString& reason)
{
    refuse(fileName, reason);
}

QList<TokenModelPtr> ImportExportUIModel::proposedImportList() const
{
    const std::lock_guard lock(m_proposalMutex);
    return m_proposedImportList;
}

bool ImportExportUIModel::hasPendingRefusals() const
{
    const std::lock_guard lock(m_proposalMutex);
    return !m_proposedRefusals.isEmpty();
}

std::optional<QString> ImportExportUIModel::unsupportedJSONParameter(const QJsonObject& object) const
{
    if (object.contains(u"Algorithm")) {
        const QString name = object.value(u"Algorithm").toString();
        if (name != u"HMAC-SHA1" && name != u"HMAC-SHA256" && name != u"HMAC-SHA512")
            return tr("The algorithm %1 is not supported.").arg(name);
    }
    if (object.contains(u"Digits")) {
        const qint64 digits = object.value(u"Digits").toInteger(-1);
        if (digits < 6 || digits > 8)
            return tr("Codes of %1 digits are not supported.").arg(digits);
    }
    if (object.contains(u"Period")) {
        const qint64 period = object.value(u"Period").toInteger(-1);
        if (period != 30 && period != 60)
            return tr("A period of %1 seconds is not supported.").arg(period);
    }
    return std::nullopt;
}

std::optional<AppErrors> ImportExportUIModel::failed(const QString& source, const Failure& failure)
{
    if (source.isEmpty())
        raise(failure.alert);
    else
        refuse(source, failure.reason);
    return failure.alert;
}

std::optional<AppErrors> ImportExportUIModel::importJSON(const QString& text, const QString& source)
{
    const Failure notAList{AppErrors::JSONDecodeError,
                           tr("The file holds JSON, but not a list of tokens: Orvane's JSON is a list [ … ] of token "
                              "objects { … }.")};
    if (!StringExt::isJSON(text)) {
        const bool link = StringExt::trimmed(text).startsWith(u"otpauth");
        return failed(source, {AppErrors::JSONDecodeError,
                               link ? tr("The file holds an otpauth link, not Orvane's JSON. Open the link itself to "
                                         "import its token.")
                                    : tr("The file is not JSON: Orvane's JSON begins with [ and ends with ].")});
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        return failed(source, {AppErrors::JSONDecodeError, tr("The file is not valid JSON: %1 at character %2.")
                                                               .arg(parseError.errorString())
                                                               .arg(parseError.offset)});
    }
    if (!document.isArray())
        return failed(source, notAList);
    const QJsonArray array = document.array();
    if (array.isEmpty())
        return failed(source, {AppErrors::importNoTokens, tr("The file's list of tokens is empty.")});
    if (std::none_of(array.begin(), array.end(), [](const QJsonValue& value) { return value.isObject(); }))
        return failed(source, notAList);

    // An entry that cannot be read is listed with what is wrong with it; the others still come in.
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonValue value = array.at(i);
        const TokenModelPtr token = value.isObject() ? TokenModel::fromDictionary(value.toObject()) : nullptr;
        if (!token) {
            refuse(JsonTokenEntry::label(value, i + 1, source), JsonTokenEntry::fault(value));
            continue;
        }
        if (const auto reason = unsupportedJSONParameter(value.toObject())) {
            refuse(tokenLabel(*token), *reason);
            continue;
        }
        // Repaired once here, so the proposal finds nothing more to repair (and to log).
        const QString secret = CoreOTP::shared().correctTrailingCharacters(token->Secret);
        if (!isStrictBase32(secret)) {
            refuse(tokenLabel(*token), tr("The secret is not valid Base32."));
            continue;
        }
        token->setSecret(secret);
        propose(token);
    }
    return std::nullopt;
}

std::optional<ImportExportUIModel::Failure> ImportExportUIModel::proposeURL(const QUrl& url)
{
    const OtpauthReading reading = TokenModel::fromURL(url);
    if (reading.refusal) {
        refuse(tokenLabel(reading.refusal->issuer, reading.refusal->account), reading.refusal->message());
        return std::nullopt;
    }
    if (!isStrictBase32(reading->Secret)) {
        const QString name = tokenLabel(*reading.token);
        return Failure{AppErrors::invalidSecret, reading->Secret.isEmpty()
                                                     ? tr("The link of %1 has no secret.").arg(name)
                                                     : tr("The secret of %1 is not valid Base32.").arg(name)};
    }
    propose(reading.token);
    return std::nullopt;
}

std::optional<AppErrors> ImportExportUIModel::importURI(const QString& pasted, const QString& source)
{
    // A pasted or scanned URI often ends in a blank or a line break.
    const QString text = StringExt::trimmed(pasted);
    const QUrl url = linkURL(text);
    if (!isSingleTokenURI(text) || !url.isValid())
        return failed(source, {AppErrors::QRDecodeError, tr("This is not a valid otpauth://totp/ link.")});
    if (const auto failure = proposeURL(url))
        return failed(source, *failure);
    return std::nullopt;
}

std::optional<AppErrors> ImportExportUIModel::importMigration(const QString& pasted, const QString& source)
{
    const QString text = StringExt::trimmed(pasted);
    const QUrl url = linkURL(text);
    const Failure invalid{AppErrors::QRDecodeError, tr("This is not a valid otpauth-migration://offline link.")};
    if (!text.startsWith(migrationPrefix) || !url.isValid())
        return failed(source, invalid);
    QList<QUrl> urls;
    try {
        urls = CorekinProtobuf::shared().decodeMigrationURL(url);
    } catch (OTPProtobuf failure) {
        switch (failure) {
        case OTPProtobuf::InvalidURL:
            return failed(source, invalid);
        case OTPProtobuf::EmptyPayload:
            return failed(source, {appErrorsFrom(failure), tr("The migration link holds no tokens.")});
        case OTPProtobuf::DecodingError:
            return failed(source, {appErrorsFrom(failure), tr("The migration link's data cannot be decoded; it may "
                                                              "be cut short or damaged.")});
        case OTPProtobuf::InvalidSecret:
            return failed(source, {appErrorsFrom(failure), tr("A secret in the migration link is not valid Base32.")});
        }
        return failed(source, invalid);
    }
    for (const QUrl& entry : std::as_const(urls)) {
        // A bad entry is listed as refused with what is wrong with it; the rest of the payload still comes in.
        if (const auto failure = proposeURL(entry))
            refuse(tokenLabel(*TokenModel::fromURL(entry)), failure->reason);
    }
    return std::nullopt;
}

bool ImportExportUIModel::importScanned(const QString& text)
{
    return importScanned(QStringList{text});
}

bool ImportExportUIModel::importScanned(const QStringList& links)
{
    clearImport();
    for (qsizetype i = 0; i < links.size(); ++i) {
        const QString text = StringExt::trimmed(links.at(i));
        const QString source = links.size() == 1 ? tr("The link") : tr("Link %1").arg(i + 1);
        if (isSingleTokenURI(text))
            (void)importURI(text, source);
        else if (text.startsWith(migrationPrefix))
            (void)importMigration(text, source);
    }
    {
        const std::lock_guard lock(m_proposalMutex);
        if (m_proposedImportList.isEmpty() && m_proposedRefusals.isEmpty())
            return false;
    }
    buildImportLists();
    return m_totalRows > 0;
}

// ---- Review

TokenModelPtr ImportExportUIModel::listedUnder(const QString& tokenID) const
{
    for (const TokenModelPtr& listed : tokens().tokenList())
        if (listed && listed->TokenID == tokenID)
            return listed;
    return nullptr;
}

TokenModelPtr ImportExportUIModel::listedWithSecret(const QString& secret) const
{
    const QByteArray key = secretKey(secret);
    for (const TokenModelPtr& listed : tokens().tokenList())
        if (listed && secretKey(listed->Secret) == key)
            return listed;
    return nullptr;
}

TokenModelPtr ImportExportUIModel::takeRow(const QUuid& rowID)
{
    const auto row = [&](const TokenModelPtr& listed) { return listed->id == rowID; };
    const auto found = std::find_if(m_importTokenList.cbegin(), m_importTokenList.cend(), row);
    const auto conflict = std::find_if(m_importConflictTokenList.cbegin(), m_importConflictTokenList.cend(), row);
    const TokenModelPtr reviewed = found != m_importTokenList.cend()              ? *found
                                   : conflict != m_importConflictTokenList.cend() ? *conflict
                                                                                  : nullptr;
    m_importTokenList.removeIf(row);
    m_importConflictTokenList.removeIf(row);
    m_replacing.remove(rowID);
    return reviewed;
}

void ImportExportUIModel::settleRow(const QUuid& rowID)
{
    const TokenModelPtr reviewed = takeRow(rowID);
    m_importSelection.remove(rowID);
    if (reviewed)
        m_importDuplicateTokenList.append(reviewed);
}

void ImportExportUIModel::relistRow(const QUuid& rowID, const TokenModel& token)
{
    if (listedWithSecret(token.Secret)) {
        settleRow(rowID);
        return;
    }
    const TokenModelPtr reviewed = takeRow(rowID);
    if (!reviewed)
        return;
    m_importSelection.insert(rowID, false);
    if (const TokenModelPtr named = listedUnder(token.TokenID)) {
        m_importConflictTokenList.append(reviewed);
        m_replacing.insert(rowID, named);
    } else {
        m_importTokenList.append(reviewed);
    }
}

bool ImportExportUIModel::takenMeanwhile(const QUuid& rowID, const TokenModel& token, bool byName)
{
    // Whatever refused the token, the list shows what is stored now, sorted as the review sorts: its secret stored
    // under any name makes a duplicate, its name taken with another secret a choice to replace.
    const TokenModelPtr named = byName ? listedUnder(token.TokenID) : nullptr;
    const TokenModelPtr sameSecret =
        named && secretKey(named->Secret) == secretKey(token.Secret) ? named : listedWithSecret(token.Secret);
    if (!sameSecret && !named)
        return false;
    const TokenModelPtr reviewed = takeRow(rowID);
    if (!reviewed)
        return false;
    if (sameSecret) {
        // The very token is stored: nothing is left to choose.
        m_importSelection.remove(rowID);
        m_importDuplicateTokenList.append(reviewed);
        if (sameSecret->TokenID == token.TokenID)
            m_alreadyStored.append(tokenLabel(token));
        else
            m_storedUnderOtherNames.append({tokenLabel(token), tokenLabel(*sameSecret)});
        return true;
    }
    // Another secret under its name: the row offers to replace that token, as a conflict the review found does, and
    // like one it waits for the user's tick.
    m_importConflictTokenList.append(reviewed);
    m_replacing.insert(rowID, named);
    m_importSelection.insert(rowID, false);
    // A token the review showed under another name took the name: renamed, not added, so a replacement would
    // overwrite a secret the user has kept all along, which is what the user must be told.
    const TokenModelPtr shown = m_shown.value(named->id);
    if (shown && shown->TokenID != named->TokenID) {
        m_renamedOnto.append({tokenLabel(*shown), tokenLabel(*named)});
        m_shown.insert(named->id, named);
    } else {
        m_addedElsewhere.append(tokenLabel(token));
    }
    return true;
}

void ImportExportUIModel::clearImport()
{
    {
        const std::lock_guard lock(m_proposalMutex);
        m_proposedImportList.clear();
        m_proposedRefusals.clear();
    }
    m_importTokenList.clear();
    m_importDuplicateTokenList.clear();
    m_importConflictTokenList.clear();
    m_importRefusedList.clear();
    m_replacing.clear();
    m_shown.clear();
    if (!m_importSelection.isEmpty()) {
        m_importSelection.clear();
        Q_EMIT importSelectionChanged();
    }
    setTotalRows(0);
    Q_EMIT importListsChanged();
}

void ImportExportUIModel::buildImportLists()
{
    m_importTokenList.clear();
    m_importDuplicateTokenList.clear();
    m_importConflictTokenList.clear();
    m_importRefusedList.clear();
    m_importSelection.clear();
    m_replacing.clear();
    m_shown.clear();
    setTotalRows(0);

    QList<TokenModelPtr> proposals;
    {
        const std::lock_guard lock(m_proposalMutex);
        proposals = m_proposedImportList;
        m_importRefusedList = m_proposedRefusals;
    }
    if (proposals.isEmpty() && m_importRefusedList.isEmpty()) {
        Q_EMIT importSelectionChanged();
        Q_EMIT importListsChanged();
        raise(AppErrors::importNoTokens);
        return;
    }

    TokenUIModel& list = tokens();
    if (list.tokensLoaded() < 0)
        list.loadTokens();
    QSet<QByteArray> storedSecrets;
    QHash<QString, TokenModelPtr> storedTokenIDs;
    for (const TokenModelPtr& stored : list.tokenList()) {
        storedSecrets.insert(secretKey(stored->Secret));
        storedTokenIDs.insert(stored->TokenID, stored);
        m_shown.insert(stored->id, stored);
    }

    QSet<QByteArray> met;
    // A second new secret under the names of a new token of this import would be refused as that token's
    // duplicate on every try; offered as a conflict, the user chooses which one to keep.
    QSet<QString> newTokenIDs;
    for (const TokenModelPtr& token : std::as_const(proposals)) {
        const QByteArray key = secretKey(token->Secret);
        if (met.contains(key))
            continue; // the same secret twice in one import is one token
        met.insert(key);
        if (storedSecrets.contains(key)) {
            m_importDuplicateTokenList.append(token);
        } else if (storedTokenIDs.contains(token->TokenID) || newTokenIDs.contains(token->TokenID)) {
            m_importConflictTokenList.append(token);
            m_importSelection.insert(token->id, false);
            if (const TokenModelPtr stored = storedTokenIDs.value(token->TokenID))
                m_replacing.insert(token->id, stored);
        } else {
            m_importTokenList.append(token);
            newTokenIDs.insert(token->TokenID);
            m_importSelection.insert(token->id, true);
        }
    }
    Q_EMIT importSelectionChanged();
    Q_EMIT importListsChanged();
    setTotalRows(reviewRowCount());
    if (m_totalRows == 0)
        raise(AppErrors::importNoTokens);
}

void ImportExportUIModel::setSelected(const QUuid& id, bool selected)
{
    if (!m_importSelection.contains(id) || m_importSelection.value(id) == selected)
        return;
    m_importSelection.insert(id, selected);
    Q_EMIT importSelectionChanged();
}

bool ImportExportUIModel::hasSelection() const
{
    return std::any_of(m_importSelection.cbegin(), m_importSelection.cend(), [](bool chosen) { return chosen; });
}

int ImportExportUIModel::importSelected()
{
    m_notReplaced.clear();
    m_deletedElsewhere.clear();
    m_deletedHere.clear();
    m_addedElsewhere.clear();
    m_alreadyStored.clear();
    m_storedUnderOtherNames.clear();
    m_renamedAway.clear();
    m_renamedOnto.clear();
    m_replacedAlready.clear();
    m_otherFailed.clear();
    m_imported.clear();
    QList<Choice> chosen = chosenRows();
    if (chosen.isEmpty())
        throw OTPError::ImportTokenlistEmpty;
    const QHash<QUuid, QUuid> supersededBy = keepLastUnderEachName(chosen);

    const bool batch = chosen.size() != 1;
    const bool cloud = m_device.cloudEnabled();
    QSet<QUuid> saved;
    Choice lastSaved;
    for (const Choice& choice : std::as_const(chosen)) {
        // A copy, so that a failed save leaves the reviewed row as it was for another try.
        const TokenModelPtr token = TokenModel::fromDictionary(choice.token->asDictionary(true));
        if (!token) {
            qCWarning(lcFramework) << "import: a reviewed token could not be copied";
            m_otherFailed.append(tokenLabel(*choice.token));
            continue;
        }
        token->id = QUuid::createUuid();
        token->Synchronizable = cloud ? 1 : 0;
        const QUuid rowID = choice.token->id;
        // A conflict with a token of this import alone replaces nothing: it is added.
        switch (choice.replaces ? importReplacing(rowID, token, choice.replaces, batch)
                                : importNew(rowID, token, batch)) {
        case Landed::saved:
            saved.insert(rowID);
            lastSaved = choice;
            m_imported.append(tokenLabel(*choice.token));
            break;
        case Landed::overtaken:
            break;
        case Landed::failed:
            m_otherFailed.append(tokenLabel(*choice.token));
            break;
        }
    }
    if (saved.isEmpty()) {
        if (!m_deletedElsewhere.isEmpty() || !m_deletedHere.isEmpty() || !m_addedElsewhere.isEmpty() ||
            !m_alreadyStored.isEmpty() || !m_storedUnderOtherNames.isEmpty() || !m_renamedAway.isEmpty() ||
            !m_renamedOnto.isEmpty() || !m_replacedAlready.isEmpty()) {
            Q_EMIT importSelectionChanged();
            Q_EMIT importListsChanged();
            setTotalRows(reviewRowCount());
        }
        throw OTPError::ImportNoImport;
    }
    if (batch)
        announceBatch(saved.size(), lastSaved, cloud);
    if (saved.size() == chosen.size()) {
        clearImport();
        return int(saved.size());
    }
    keepOnlyFailedRows(saved, supersededBy);
    throw OTPError::ImportPartial;
}

QList<ImportExportUIModel::Choice> ImportExportUIModel::chosenRows() const
{
    QList<Choice> chosen;
    for (const TokenModelPtr& token : std::as_const(m_importTokenList)) {
        if (isSelected(token->id))
            chosen.append({token, nullptr});
    }
    for (const TokenModelPtr& token : std::as_const(m_importConflictTokenList)) {
        if (isSelected(token->id))
            chosen.append({token, m_replacing.value(token->id)});
    }
    return chosen;
}

QHash<QUuid, QUuid> ImportExportUIModel::keepLastUnderEachName(QList<Choice>& chosen)
{
    // Of chosen rows under one name (a new token and its conflicts from the same import), the last one chosen
    // takes the place of the others: saved one after the other, each would find the one before it and fail.
    QHash<QString, QUuid> lastUnderName;
    for (const Choice& choice : std::as_const(chosen))
        lastUnderName.insert(choice.token->TokenID, choice.token->id);
    QHash<QUuid, QUuid> supersededBy;
    chosen.removeIf([&](const Choice& choice) {
        const QUuid last = lastUnderName.value(choice.token->TokenID);
        if (last == choice.token->id)
            return false;
        supersededBy.insert(choice.token->id, last);
        return true;
    });
    return supersededBy;
}

ImportExportUIModel::Landed ImportExportUIModel::importNew(const QUuid& rowID, const TokenModelPtr& token, bool batch)
{
    try {
        tokens().saveToken(token, false, batch, batch);
        return Landed::saved;
    } catch (OTPError error) {
        // Refused as a duplicate although the review found its name and secret free.
        if (error == OTPError::DuplicateToken && takenMeanwhile(rowID, *token, true))
            return Landed::overtaken;
        qCWarning(lcFramework) << "import: a new token was not saved, error" << int(error);
        return Landed::failed;
    }
}

ImportExportUIModel::Landed ImportExportUIModel::importReplacing(const QUuid& rowID, const TokenModelPtr& token,
                                                                 const TokenModelPtr& replaces, bool batch)
{
    // The list shows the row's replacement made already (another device opened the same link): writing it again would
    // change nothing and tell the account of a change that is none.
    if (const TokenModelPtr listed = listedUnder(token->TokenID); listed && holdsRow(*listed, *token))
        return replacedAlike(rowID, *token);
    try {
        // Only over the token the review showed.
        tokens().saveToken(token, true, batch, batch, replaces.get());
        return Landed::saved;
    } catch (OTPError error) {
        if (error == OTPError::DuplicateToken && takenMeanwhile(rowID, *token, false))
            return Landed::overtaken;
        if (error != OTPError::TokenNotFound) {
            qCWarning(lcFramework) << "import: a replacing token was not saved, error" << int(error);
            return Landed::failed;
        }
    }
    // Another device changed, renamed or removed it since the review was built: what it holds now is no one's choice
    // yet.
    const TokenModelPtr now = listedUnder(token->TokenID);
    if (now && holdsRow(*now, *token))
        return replacedAlike(rowID, *token);
    // Known by its id, not its name: renamed, it lives on with its secret, and a row under the old name no longer
    // replaces it.
    if (const TokenModelPtr same = tokens().tokenList().value(replaces->id);
        same && same->TokenID != replaces->TokenID) {
        qCWarning(lcFramework) << "import: the token to replace was renamed on another device";
        m_renamedAway.append({tokenLabel(*replaces), tokenLabel(*same)});
        m_shown.insert(same->id, same);
        relistRow(rowID, *token);
        return Landed::overtaken;
    }
    if (!now) {
        // Stored again under the import's secret, the token would undo that delete without a word: the row is a new
        // token now, to be ticked if the user still wants it.
        const bool here = tokens().deletedHere(replaces->id);
        qCWarning(lcFramework) << "import: the token to replace was deleted" << (here ? "here" : "on another device");
        if (const TokenModelPtr reviewed = takeRow(rowID)) {
            m_importTokenList.append(reviewed);
            m_importSelection.insert(rowID, false);
        }
        (here ? m_deletedHere : m_deletedElsewhere).append(tokenLabel(*replaces));
        return Landed::overtaken;
    }
    qCWarning(lcFramework) << "import: the token to replace was changed on another device";
    m_notReplaced.append(tokenLabel(*replaces));
    // Chosen again, the row replaces the token as the user was told it is now.
    m_replacing.insert(rowID, now);
    return Landed::overtaken;
}

ImportExportUIModel::Landed ImportExportUIModel::replacedAlike(const QUuid& rowID, const TokenModel& token)
{
    qCWarning(lcFramework) << "import: the token to replace holds the imported token already";
    settleRow(rowID);
    m_replacedAlready.append(tokenLabel(token));
    return Landed::overtaken;
}

void ImportExportUIModel::announceBatch(qsizetype saved, const Choice& only, bool cloud)
{
    TokenUIModel& list = tokens();
    list.loadTokens();
    if (!cloud || !m_device.sendChange)
        return;
    // A count of one shows as the verb and the text: one token saved is told as its own save tells it, by name,
    // never as "Added" and nothing.
    const bool one = saved == 1 && only.token;
    const QString type = one && only.replaces ? ListChangeMessage::edited : ListChangeMessage::added;
    m_device.sendChange(ListChangeMessage{m_device.senderID(), m_device.deviceName(), type,
                                          one ? tokenLabel(*only.token) : QString(), saved, list.listHash()});
}

void ImportExportUIModel::keepOnlyFailedRows(const QSet<QUuid>& saved, const QHash<QUuid, QUuid>& supersededBy)
{
    // Only the failed rows stay, still chosen, so "try again" means exactly them.
    QSet<QUuid> done = saved;
    for (auto it = supersededBy.cbegin(); it != supersededBy.cend(); ++it) {
        if (saved.contains(it.value()))
            done.insert(it.key());
    }
    const auto isDone = [&](const TokenModelPtr& token) { return done.contains(token->id); };
    m_importTokenList.removeIf(isDone);
    m_importConflictTokenList.removeIf(isDone);
    m_importDuplicateTokenList.clear();
    m_importRefusedList.clear();
    for (const QUuid& id : std::as_const(done)) {
        m_importSelection.remove(id);
        m_replacing.remove(id);
    }
    {
        const std::lock_guard lock(m_proposalMutex);
        m_proposedImportList.removeIf(isDone);
        m_proposedRefusals.clear();
    }
    Q_EMIT importSelectionChanged();
    Q_EMIT importListsChanged();
    setTotalRows(reviewRowCount());
}

int ImportExportUIModel::reviewRowCount() const
{
    return int(m_importTokenList.size() + m_importDuplicateTokenList.size() + m_importConflictTokenList.size() +
               m_importRefusedList.size());
}

void ImportExportUIModel::setTotalRows(int rows)
{
    if (assignChanged(m_totalRows, rows))
        Q_EMIT totalRowsChanged();
}
