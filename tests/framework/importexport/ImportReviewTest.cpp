// The review lists and the save of the chosen rows: duplicates by secret bytes, conflicts never overwritten unless
// chosen, honest outcomes and failed rows kept for another try.
#include "ImportFixture.h"
#include "core/token/Base32.h"
#include "tests/support/KeychainSetup.h"
#include "tests/support/ThrownBy.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString secretA = QStringLiteral("JBSWY3DPEHPK3PXP");
const QString secretB = QStringLiteral("GEZDGNBVGY3TQOJQ");
const QString secretC = QStringLiteral("MFRGGZDFMZTWQ2LK");
const QString secretD = QStringLiteral("ONSWG4TFOQ======");

QStringList issuers(const QList<TokenModelPtr>& tokens)
{
    QStringList names;
    for (const TokenModelPtr& token : tokens)
        names.append(token->Issuer);
    return names;
}

class ImportReview : public ImportFixture
{
protected:
    void SetUp() override
    {
        store(QStringLiteral("Stored"), QStringLiteral("st"), secretA, 0);
        store(QStringLiteral("Bank"), QStringLiteral("me"), secretD, 1);
        list.loadTokens();
    }

    void propose(const QString& issuer, const QString& user, const QString& secret)
    {
        ASSERT_FALSE(model->importURI(uri(issuer, user, secret)));
    }

    [[nodiscard]] QString storedSecretOf(const QString& issuer) const
    {
        for (const TokenModelPtr& token : list.tokenList()) {
            if (token->Issuer == issuer)
                return token->Secret;
        }
        return {};
    }
};

TEST_F(ImportReview, SplitsNewDuplicateAndConflictingProposals)
{
    propose(QStringLiteral("Fresh"), QStringLiteral("fr"), secretB);
    propose(QStringLiteral("Renamed"), QStringLiteral("rn"), secretA.toLower()); // a known secret, other names
    propose(QStringLiteral("Bank"), QStringLiteral("me"), secretC);              // known names, a new secret
    propose(QStringLiteral("Padless"), QStringLiteral("pl"), QStringLiteral("ONSWG4TFOQ")); // secretD unpadded
    propose(QStringLiteral("Again"), QStringLiteral("ag"), secretB);                        // met in this pass
    model->buildImportLists();

    EXPECT_EQ(issuers(model->importTokenList()), QStringList{QStringLiteral("Fresh")});
    EXPECT_EQ(issuers(model->importDuplicateTokenList()),
              (QStringList{QStringLiteral("Renamed"), QStringLiteral("Padless")}));
    EXPECT_EQ(issuers(model->importConflictTokenList()), QStringList{QStringLiteral("Bank")});
    EXPECT_EQ(model->totalRows(), 4);
    EXPECT_TRUE(model->isSelected(model->importTokenList().at(0)->id));
    EXPECT_FALSE(model->isSelected(model->importConflictTokenList().at(0)->id));

    // Importing with the defaults adds the new token and leaves the stored Bank secret alone.
    EXPECT_EQ(model->importSelected(), 1);
    EXPECT_EQ(Base32::lenientDecode(storedSecretOf(QStringLiteral("Bank"))), Base32::lenientDecode(secretD));
    EXPECT_EQ(storedSecretOf(QStringLiteral("Fresh")), secretB);
    EXPECT_EQ(model->totalRows(), 0);
}

TEST_F(ImportReview, AChosenConflictReplacesTheStoredSecret)
{
    propose(QStringLiteral("Bank"), QStringLiteral("me"), secretC);
    model->buildImportLists();
    model->setSelected(model->importConflictTokenList().at(0)->id, true);
    EXPECT_EQ(model->importSelected(), 1);
    EXPECT_EQ(storedSecretOf(QStringLiteral("Bank")), secretC);
    EXPECT_EQ(list.tokenList().size(), 2);
}

// Another device took the stored token away and brought it back unchanged while the review was open, and a reload in
// between listed it missing: the tick still replaces it, as it is stored just as the review showed it.
TEST_F(ImportReview, AChosenConflictReplacesTheTokenAsShownThoughAReloadMissedIt)
{
    propose(QStringLiteral("Bank"), QStringLiteral("me"), secretC);
    model->buildImportLists();
    model->setSelected(model->importConflictTokenList().at(0)->id, true);
    const QString account = TokenModel::makeTokenID(QStringLiteral("me"), QStringLiteral("Bank"));
    ASSERT_TRUE(keychainSetup::moveToLocal(keychainStore, account));
    list.loadTokens();
    ASSERT_TRUE(keychainSetup::moveToICloud(keychainStore, account));

    EXPECT_EQ(model->importSelected(), 1);
    list.loadTokens();
    EXPECT_EQ(storedSecretOf(QStringLiteral("Bank")), secretC);
    EXPECT_EQ(list.tokenList().size(), 2);
}

// Two new secrets under one issuer and account in one import: the second is a conflict to tick, and whichever the
// user keeps is saved; none is refused on every try.
TEST_F(ImportReview, TwoNewSecretsUnderOneNameLetTheUserChoose)
{
    const auto build = [&] {
        model->clearImport();
        propose(QStringLiteral("Twin"), QStringLiteral("tw"), secretB);
        propose(QStringLiteral("Twin"), QStringLiteral("tw"), secretC);
        model->buildImportLists();
        ASSERT_EQ(issuers(model->importTokenList()), QStringList{QStringLiteral("Twin")});
        ASSERT_EQ(issuers(model->importConflictTokenList()), QStringList{QStringLiteral("Twin")});
        EXPECT_TRUE(model->isSelected(model->importTokenList().at(0)->id));
        EXPECT_FALSE(model->isSelected(model->importConflictTokenList().at(0)->id));
    };
    const auto twins = [&] {
        QStringList secrets;
        for (const TokenModelPtr& token : list.tokenList()) {
            if (token->Issuer == u"Twin")
                secrets.append(token->Secret);
        }
        return secrets;
    };
    const auto removeTwins = [&] {
        for (const TokenModelPtr& token : list.tokenList().values()) {
            if (token->Issuer == u"Twin")
                list.deleteToken(token->id);
        }
    };

    struct Choice
    {
        const char* name;
        bool first;
        bool second;
        QString kept;
    };
    const Choice choices[] = {
        {"AsOffered", true, false, secretB},
        {"BothTicked", true, true, secretC},
        {"OnlyTheSecond", false, true, secretC},
    };
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.name);
        build();
        model->setSelected(model->importTokenList().at(0)->id, choice.first);
        model->setSelected(model->importConflictTokenList().at(0)->id, choice.second);
        EXPECT_NO_THROW(model->importSelected());
        EXPECT_EQ(twins(), QStringList{choice.kept});
        EXPECT_EQ(model->totalRows(), 0);
        removeTwins();
    }
}

TEST_F(ImportReview, NothingChosenKeepsTheReview)
{
    propose(QStringLiteral("Fresh"), QStringLiteral("fr"), secretB);
    model->buildImportLists();
    model->setSelected(model->importTokenList().at(0)->id, false);
    EXPECT_FALSE(model->hasSelection());
    EXPECT_EQ(thrownBy([&] { model->importSelected(); }), OTPError::ImportTokenlistEmpty);
    EXPECT_EQ(model->importTokenList().size(), 1);
}

TEST_F(ImportReview, AllFailedKeepsEveryRow)
{
    FailingImporter failing(*this);
    ImportExportUIModel& importer = failing.model;
    ASSERT_FALSE(importer.importURI(uri(QStringLiteral("One"), QStringLiteral("x"), secretB)));
    ASSERT_FALSE(importer.importURI(uri(QStringLiteral("Two"), QStringLiteral("y"), secretC)));
    importer.buildImportLists();
    ASSERT_EQ(importer.importTokenList().size(), 2);

    EXPECT_EQ(thrownBy([&] { importer.importSelected(); }), OTPError::ImportNoImport);
    EXPECT_EQ(issuers(importer.importTokenList()), (QStringList{QStringLiteral("One"), QStringLiteral("Two")}));
    EXPECT_TRUE(importer.isSelected(importer.importTokenList().at(0)->id));
    EXPECT_TRUE(importer.isSelected(importer.importTokenList().at(1)->id));
    EXPECT_EQ(importer.otherFailed().size(), 2);
    EXPECT_TRUE(batchMessages.isEmpty());
}

TEST_F(ImportReview, PartialSaveKeepsOnlyTheFailedRowsChosenAndAnnouncesTheSavedCount)
{
    propose(QStringLiteral("One"), QStringLiteral("x"), secretB);
    propose(QStringLiteral("Bank"), QStringLiteral("me"), secretC);
    propose(QStringLiteral("Three"), QStringLiteral("z"), QStringLiteral("KRUGKIDROVUWG2ZA"));
    model->buildImportLists();
    const QUuid bankRow = model->importConflictTokenList().at(0)->id;
    model->setSelected(bankRow, true);
    // Another device changes Bank meanwhile: the row does not replace it.
    TokenUIModel elsewhere(partsOn(device.keychain()));
    elsewhere.loadTokens();
    TokenModelPtr listed;
    for (const TokenModelPtr& token : elsewhere.tokenList())
        if (token->Issuer == QStringLiteral("Bank"))
            listed = token;
    ASSERT_TRUE(listed);
    const TokenModelPtr edited =
        TokenModel::make(listed->Username, listed->Issuer, tokenPeriods::standard, tokenDigits::large,
                         tokenAlgorithms::standard, listed->RowIndex, listed->Secret, listed->Synchronizable);
    edited->id = listed->id;
    elsewhere.saveToken(edited, true);

    EXPECT_EQ(thrownBy([&] { model->importSelected(); }), OTPError::ImportPartial);
    EXPECT_TRUE(model->importTokenList().isEmpty());
    EXPECT_EQ(issuers(model->importConflictTokenList()), QStringList{QStringLiteral("Bank")});
    EXPECT_TRUE(model->isSelected(bankRow));
    EXPECT_EQ(model->totalRows(), 1);
    ASSERT_EQ(batchMessages.size(), 1);
    EXPECT_EQ(batchMessages.at(0).count, 2);
    EXPECT_EQ(batchMessages.at(0).type, ListChangeMessage::added);
    EXPECT_EQ(batchMessages.at(0).hashCheck, list.listHash());

    // The retry replaces Bank as it is stored now.
    EXPECT_EQ(model->importSelected(), 1);
    EXPECT_EQ(storedSecretOf(QStringLiteral("Bank")), secretC);
}

// Another device stores the secret of a chosen row under another name after the review was built, and the list shows
// it: the row is a duplicate now, named with the token that holds its secret; nothing is stored twice, and it counts
// as no other failure. The replacing row's case needs the token with its secret listed before the one it replaces.
struct StoredElsewhereCase
{
    ORVANE_ROW_NAME(StoredElsewhereCase)
    const char* name;
    const char* issuer; // the row's; "Bank" is a conflict row, ticked to replace the stored Bank
    const char* user;
};

class StoredUnderAnotherName : public ImportReview, public ::testing::WithParamInterface<StoredElsewhereCase>
{
protected:
    // The row chosen, with Fresh when `withFresh`; then Elsewhere stored with the row's secret and listed first.
    void chooseThenStoreElsewhere(bool withFresh)
    {
        const StoredElsewhereCase& row = GetParam();
        propose(QString::fromLatin1(row.issuer), QString::fromLatin1(row.user), secretC);
        if (withFresh)
            propose(QStringLiteral("Fresh"), QStringLiteral("fr"), secretB);
        model->buildImportLists();
        for (const TokenModelPtr& token : model->importConflictTokenList())
            model->setSelected(token->id, true);
        store(QStringLiteral("Elsewhere"), QStringLiteral("o"), secretC, -1);
        list.loadTokens();
    }
};

TEST_P(StoredUnderAnotherName, TheRowIsADuplicateNowAndSaysUnderWhichName)
{
    const StoredElsewhereCase& row = GetParam();
    chooseThenStoreElsewhere(true);

    EXPECT_EQ(thrownBy([&] { model->importSelected(); }), OTPError::ImportPartial);
    ASSERT_EQ(model->storedUnderOtherNames().size(), 1);
    EXPECT_EQ(model->storedUnderOtherNames().at(0).row,
              QStringLiteral("%1 (%2)").arg(QLatin1String(row.issuer), QLatin1String(row.user)));
    EXPECT_EQ(model->storedUnderOtherNames().at(0).stored, QStringLiteral("Elsewhere (o)"));
    EXPECT_EQ(model->otherFailed().size(), 0);
    EXPECT_TRUE(model->addedElsewhere().isEmpty());
    EXPECT_EQ(model->totalRows(), 0) << "a duplicate is left nothing to try";
    list.loadTokens();
    EXPECT_EQ(storedSecretOf(QStringLiteral("Fresh")), secretB);
    int holders = 0;
    for (const TokenModelPtr& token : list.tokenList())
        holders += Base32::lenientDecode(token->Secret) == Base32::lenientDecode(secretC) ? 1 : 0;
    EXPECT_EQ(holders, 1) << "the secret was stored twice";
}

TEST_P(StoredUnderAnotherName, AloneTheRowWaitsAmongTheDuplicates)
{
    const StoredElsewhereCase& row = GetParam();
    chooseThenStoreElsewhere(false);

    EXPECT_EQ(thrownBy([&] { model->importSelected(); }), OTPError::ImportNoImport);
    EXPECT_EQ(issuers(model->importDuplicateTokenList()), QStringList{QString::fromLatin1(row.issuer)});
    EXPECT_TRUE(model->importTokenList().isEmpty());
    EXPECT_TRUE(model->importConflictTokenList().isEmpty());
    EXPECT_FALSE(model->hasSelection());
    EXPECT_EQ(model->totalRows(), 1);
    EXPECT_EQ(model->otherFailed().size(), 0);
    EXPECT_TRUE(batchMessages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rows, StoredUnderAnotherName,
                         ::testing::Values(StoredElsewhereCase{"New", "Fresh2", "f2"},
                                           StoredElsewhereCase{"Replacing", "Bank", "me"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A batch whose other rows another device stored meanwhile saves one token: its one message names that token as the
// token's own save would, for a count of one reads as the verb and the text, and an empty text says nothing.
struct OneSavedCase
{
    ORVANE_ROW_NAME(OneSavedCase)
    const char* name;
    const char* issuer; // the row saved; "Bank" is a conflict row, ticked to replace the stored Bank
    const char* user;
    const QString& type;
};

class OneSavedOfABatch : public ImportReview, public ::testing::WithParamInterface<OneSavedCase>
{
};

TEST_P(OneSavedOfABatch, IsAnnouncedByName)
{
    const OneSavedCase& row = GetParam();
    propose(QString::fromLatin1(row.issuer), QString::fromLatin1(row.user), secretC);
    propose(QStringLiteral("Other"), QStringLiteral("o"), secretB);
    model->buildImportLists();
    for (const TokenModelPtr& token : model->importConflictTokenList())
        model->setSelected(token->id, true);
    store(QStringLiteral("Other"), QStringLiteral("o"), secretB, 5);

    EXPECT_EQ(thrownBy([&] { model->importSelected(); }), OTPError::ImportPartial);
    EXPECT_EQ(model->alreadyStored(), QStringList{QStringLiteral("Other (o)")});
    ASSERT_EQ(batchMessages.size(), 1);
    EXPECT_EQ(batchMessages.at(0).type, row.type);
    EXPECT_EQ(batchMessages.at(0).count, 1);
    EXPECT_EQ(batchMessages.at(0).text,
              QStringLiteral("%1 (%2)").arg(QLatin1String(row.issuer), QLatin1String(row.user)));
    EXPECT_EQ(batchMessages.at(0).hashCheck, list.listHash());
}

INSTANTIATE_TEST_SUITE_P(Rows, OneSavedOfABatch,
                         ::testing::Values(OneSavedCase{"New", "Fresh", "fr", ListChangeMessage::added},
                                           OneSavedCase{"Replacing", "Bank", "me", ListChangeMessage::edited}),
                         [](const auto& info) { return std::string(info.param.name); });

// Another device deletes the stored token a ticked row would replace, after the review showed it: the delete stands,
// and the row waits unticked among the new tokens, to be added back only if the user ticks it again.
struct DeletedMeanwhileCase
{
    ORVANE_ROW_NAME(DeletedMeanwhileCase)
    const char* name;
    bool withFresh; // a new row is imported with it
};

class ReplacedTokenDeletedMeanwhile : public ImportReview, public ::testing::WithParamInterface<DeletedMeanwhileCase>
{
};

TEST_P(ReplacedTokenDeletedMeanwhile, StaysDeletedAndTheRowWaitsUntickedAmongTheNewTokens)
{
    const bool withFresh = GetParam().withFresh;
    propose(QStringLiteral("Bank"), QStringLiteral("me"), secretC);
    if (withFresh)
        propose(QStringLiteral("Fresh"), QStringLiteral("fr"), secretB);
    model->buildImportLists();
    ASSERT_EQ(model->importConflictTokenList().size(), 1);
    const QUuid bankRow = model->importConflictTokenList().at(0)->id;
    model->setSelected(bankRow, true);
    TokenUIModel elsewhere(partsOn(device.keychain()));
    elsewhere.loadTokens();
    for (const TokenModelPtr& token : elsewhere.tokenList().values()) {
        if (token->Issuer == QStringLiteral("Bank")) {
            ASSERT_TRUE(elsewhere.deleteToken(token->id));
        }
    }

    EXPECT_EQ(thrownBy([&] { model->importSelected(); }),
              withFresh ? OTPError::ImportPartial : OTPError::ImportNoImport);
    EXPECT_EQ(model->deletedElsewhere(), QStringList{QStringLiteral("Bank (me)")});
    EXPECT_TRUE(model->notReplaced().isEmpty());
    EXPECT_EQ(model->otherFailed().size(), 0);
    EXPECT_TRUE(model->importConflictTokenList().isEmpty());
    EXPECT_EQ(issuers(model->importTokenList()), QStringList{QStringLiteral("Bank")});
    EXPECT_FALSE(model->isSelected(bankRow));
    EXPECT_EQ(model->totalRows(), 1);
    list.loadTokens();
    EXPECT_EQ(storedSecretOf(QStringLiteral("Bank")), QString()) << "the other device's delete was undone";
    // What was not written is not announced: a batch tells of Fresh alone, a single row's save of nothing.
    EXPECT_EQ(batchMessages.size(), withFresh ? 1 : 0);
    EXPECT_TRUE(sent.empty());

    // Ticked again, it is added back.
    model->setSelected(bankRow, true);
    EXPECT_EQ(model->importSelected(), 1);
    EXPECT_EQ(storedSecretOf(QStringLiteral("Bank")), secretC);
}

INSTANTIATE_TEST_SUITE_P(Rows, ReplacedTokenDeletedMeanwhile,
                         ::testing::Values(DeletedMeanwhileCase{"Alone", false},
                                           DeletedMeanwhileCase{"WithANewRow", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImportReview, NoChangeMessageWhileTheCloudIsOff)
{
    cloudOn = false;
    propose(QStringLiteral("One"), QStringLiteral("x"), secretB);
    propose(QStringLiteral("Two"), QStringLiteral("y"), secretC);
    model->buildImportLists();
    EXPECT_EQ(model->importSelected(), 2);
    EXPECT_TRUE(batchMessages.isEmpty());
}

TEST_F(ImportReview, StaleSelectionsCountForNothing)
{
    propose(QStringLiteral("One"), QStringLiteral("x"), secretB);
    model->buildImportLists();
    model->setSelected(QUuid::createUuid(), true); // ignored: no such row
    EXPECT_EQ(model->importSelection().size(), 1);
    EXPECT_EQ(model->importSelected(), 1);
}

TEST_F(ImportReview, NothingToReviewRaisesNoTokens)
{
    model->buildImportLists();
    EXPECT_EQ(model->totalRows(), 0);
    EXPECT_EQ(shownAlerts(), QList<int>{code(AppErrors::importNoTokens)});
}

} // namespace
