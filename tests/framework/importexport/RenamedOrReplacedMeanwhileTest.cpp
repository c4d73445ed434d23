// Another device renames a token the review showed, or makes the very replacement a ticked row would make, after the
// review was built: the row is sorted as the review would sort it now, never ticked for the user, nothing the user did
// not choose again is written, and nothing unwritten is announced. Told from the list as stored now (`synced`, the
// sync already brought the change) and from the list as the review saw it (the write finds out).
#include "ImportFixture.h"
#include "core/token/Base32.h"
#include "tests/support/ThrownBy.h"

namespace {

const QString bankSecret = QStringLiteral("ONSWG4TFOQ======");

// What the other device does to the stored Bank (me), whose secret is bankSecret.
enum class Meanwhile {
    renamed,      // to Bank (me2)
    renamedOnto,  // to Fresh (fr), the name of a new row
    sameReplaced, // with secretC, the secret of the row that replaces it
};

struct MeanwhileCase
{
    ORVANE_ROW_NAME(MeanwhileCase)
    const char* name;
    Meanwhile meanwhile;
    bool synced;
    // The rows under each heading afterwards, by label; none of them ticked.
    QStringList newRows;
    QStringList conflicts;
    QStringList duplicates;
    // What the model says happened, as told(): nothing else.
    QStringList told;
    // Label and secret of every stored token afterwards, and once every row left is ticked and imported again.
    QStringList stored;
    QStringList storedAfterRetry;
};

const MeanwhileCase kMeanwhile[] = {
    // The renamed token keeps its secret; the row is a token of its own now, added beside it once ticked again.
    {"ReplacedTokenRenamed",
     Meanwhile::renamed,
     true,
     {QStringLiteral("Bank (me)")},
     {},
     {},
     {QStringLiteral("renamed Bank (me) as Bank (me2)")},
     {QStringLiteral("Bank (me2) ") + bankSecret, QStringLiteral("Stored (st) ") + secretA},
     {QStringLiteral("Bank (me) ") + secretC, QStringLiteral("Bank (me2) ") + bankSecret,
      QStringLiteral("Stored (st) ") + secretA}},
    {"ReplacedTokenRenamedUnseen",
     Meanwhile::renamed,
     false,
     {QStringLiteral("Bank (me)")},
     {},
     {},
     {QStringLiteral("renamed Bank (me) as Bank (me2)")},
     {QStringLiteral("Bank (me2) ") + bankSecret, QStringLiteral("Stored (st) ") + secretA},
     {QStringLiteral("Bank (me) ") + secretC, QStringLiteral("Bank (me2) ") + bankSecret,
      QStringLiteral("Stored (st) ") + secretA}},
    // Fresh (fr) holds Bank's secret now: the row may replace it, but only when ticked again.
    {"StoredTokenRenamedOntoANewRow",
     Meanwhile::renamedOnto,
     true,
     {},
     {QStringLiteral("Fresh (fr)")},
     {},
     {QStringLiteral("renamed Bank (me) onto Fresh (fr)")},
     {QStringLiteral("Fresh (fr) ") + bankSecret, QStringLiteral("Stored (st) ") + secretA},
     {QStringLiteral("Fresh (fr) ") + secretB, QStringLiteral("Stored (st) ") + secretA}},
    {"StoredTokenRenamedOntoANewRowUnseen",
     Meanwhile::renamedOnto,
     false,
     {},
     {QStringLiteral("Fresh (fr)")},
     {},
     {QStringLiteral("renamed Bank (me) onto Fresh (fr)")},
     {QStringLiteral("Fresh (fr) ") + bankSecret, QStringLiteral("Stored (st) ") + secretA},
     {QStringLiteral("Fresh (fr) ") + secretB, QStringLiteral("Stored (st) ") + secretA}},
    // Bank holds the row's very token: the row is done, nothing is left to retry.
    {"SameReplacementMadeElsewhere",
     Meanwhile::sameReplaced,
     true,
     {},
     {},
     {QStringLiteral("Bank (me)")},
     {QStringLiteral("already Bank (me)")},
     {QStringLiteral("Bank (me) ") + secretC, QStringLiteral("Stored (st) ") + secretA},
     {QStringLiteral("Bank (me) ") + secretC, QStringLiteral("Stored (st) ") + secretA}},
    {"SameReplacementMadeElsewhereUnseen",
     Meanwhile::sameReplaced,
     false,
     {},
     {},
     {QStringLiteral("Bank (me)")},
     {QStringLiteral("already Bank (me)")},
     {QStringLiteral("Bank (me) ") + secretC, QStringLiteral("Stored (st) ") + secretA},
     {QStringLiteral("Bank (me) ") + secretC, QStringLiteral("Stored (st) ") + secretA}},
};

class RenamedOrReplacedMeanwhile : public ImportFixture, public ::testing::WithParamInterface<MeanwhileCase>
{
protected:
    void SetUp() override
    {
        store(QStringLiteral("Stored"), QStringLiteral("st"), secretA, 0);
        store(QStringLiteral("Bank"), QStringLiteral("me"), bankSecret, 1);
        list.loadTokens();
    }

    // Reviews the row the case needs, ticked: Bank (me) with secretC to replace Bank, or the new Fresh (fr).
    void review(Meanwhile meanwhile)
    {
        const bool replacing = meanwhile != Meanwhile::renamedOnto;
        ASSERT_FALSE(model->importURI(replacing ? uri(QStringLiteral("Bank"), QStringLiteral("me"), secretC)
                                                : uri(QStringLiteral("Fresh"), QStringLiteral("fr"), secretB)));
        model->buildImportLists();
        ASSERT_EQ(model->importConflictTokenList().size() + model->importTokenList().size(), 1);
        for (const TokenModelPtr& row : model->importConflictTokenList())
            model->setSelected(row->id, true);
        ASSERT_TRUE(model->hasSelection());
    }

    // Done by another device of the account, as its edit form and its own import of the same link do it.
    void elsewhere(Meanwhile meanwhile)
    {
        TokenUIModel other(partsOn(device.keychain()));
        other.loadTokens();
        TokenModelPtr bank;
        for (const TokenModelPtr& token : other.tokenList())
            if (token->Issuer == QStringLiteral("Bank"))
                bank = token;
        ASSERT_TRUE(bank);
        const auto edited = [&](const QString& issuer, const QString& user, const QString& secret) {
            TokenModelPtr token = TokenModel::make(user, issuer, tokenPeriods::standard, tokenDigits::standard,
                                                   tokenAlgorithms::standard, bank->RowIndex, secret, 1);
            token->id = bank->id;
            return token;
        };
        switch (meanwhile) {
        case Meanwhile::renamed:
            ASSERT_EQ(other.tokenKeychain().rewrite(
                          *bank, *edited(QStringLiteral("Bank"), QStringLiteral("me2"), bank->Secret)),
                      TokenKeychain::Write::written);
            break;
        case Meanwhile::renamedOnto:
            ASSERT_EQ(other.tokenKeychain().rewrite(
                          *bank, *edited(QStringLiteral("Fresh"), QStringLiteral("fr"), bank->Secret)),
                      TokenKeychain::Write::written);
            break;
        case Meanwhile::sameReplaced:
            other.saveToken(edited(QStringLiteral("Bank"), QStringLiteral("me"), secretC), true, false, false,
                            bank.get());
            break;
        }
    }

    [[nodiscard]] QStringList told() const
    {
        QStringList said;
        for (const auto& renamed : model->renamedAway())
            said << QStringLiteral("renamed %1 as %2").arg(renamed.was, renamed.now);
        for (const auto& renamed : model->renamedOnto())
            said << QStringLiteral("renamed %1 onto %2").arg(renamed.was, renamed.now);
        for (const QString& label : model->replacedAlready())
            said << QStringLiteral("already ") + label;
        for (const QString& label : model->notReplaced())
            said << QStringLiteral("changed ") + label;
        for (const QString& label : model->deletedElsewhere() + model->deletedHere())
            said << QStringLiteral("deleted ") + label;
        for (const QString& label : model->addedElsewhere())
            said << QStringLiteral("added ") + label;
        for (const QString& label : model->alreadyStored() + model->imported() + model->otherFailed())
            said << QStringLiteral("other ") + label;
        for (const auto& pair : model->storedUnderOtherNames())
            said << QStringLiteral("other ") + pair.row;
        return said;
    }

    [[nodiscard]] QStringList stored()
    {
        list.loadTokens();
        QStringList tokens;
        for (const TokenModelPtr& token : list.tokenList()) {
            // Written as the row's secret or kept as stored: one secret in any spelling reads as the case spells it.
            const QByteArray bytes = Base32::lenientDecode(token->Secret);
            QString secret = token->Secret;
            for (const QString& known : {secretA, secretB, secretC, bankSecret})
                if (Base32::lenientDecode(known) == bytes)
                    secret = known;
            tokens << ImportExportUIModel::tokenLabel(*token) + u' ' + secret;
        }
        tokens.sort();
        return tokens;
    }

    static QStringList labels(const QList<TokenModelPtr>& rows)
    {
        QStringList names;
        for (const TokenModelPtr& row : rows)
            names << ImportExportUIModel::tokenLabel(*row);
        return names;
    }
};

TEST_P(RenamedOrReplacedMeanwhile, TheRowIsSortedAsItStandsNowAndNothingUnchosenIsWrittenOrSent)
{
    const MeanwhileCase& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(review(row.meanwhile));
    ASSERT_NO_FATAL_FAILURE(elsewhere(row.meanwhile));
    if (row.synced)
        list.loadTokens();

    EXPECT_EQ(thrownBy([&] { model->importSelected(); }), OTPError::ImportNoImport);
    EXPECT_EQ(told(), row.told);
    EXPECT_EQ(labels(model->importTokenList()), row.newRows);
    EXPECT_EQ(labels(model->importConflictTokenList()), row.conflicts);
    EXPECT_EQ(labels(model->importDuplicateTokenList()), row.duplicates);
    EXPECT_FALSE(model->hasSelection()) << "a row is ticked that the user did not tick again";
    EXPECT_EQ(model->totalRows(), 1);
    EXPECT_EQ(stored(), row.stored);
    EXPECT_TRUE(batchMessages.isEmpty());
    EXPECT_TRUE(sent.empty()) << "announced: " << sent.front().type.toStdString();

    // Ticked again, a row left writes what the user now chose; a row done is not there to tick.
    for (const QList<TokenModelPtr>& rows : {model->importTokenList(), model->importConflictTokenList()})
        for (const TokenModelPtr& left : rows)
            model->setSelected(left->id, true);
    if (model->hasSelection()) {
        EXPECT_EQ(model->importSelected(), 1);
        EXPECT_EQ(sent.size(), 1u);
    } else {
        EXPECT_EQ(thrownBy([&] { model->importSelected(); }), OTPError::ImportTokenlistEmpty);
        EXPECT_TRUE(sent.empty());
    }
    EXPECT_EQ(stored(), row.storedAfterRetry);
}

INSTANTIATE_TEST_SUITE_P(Rows, RenamedOrReplacedMeanwhile, ::testing::ValuesIn(kMeanwhile),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
