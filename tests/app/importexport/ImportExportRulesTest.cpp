// The page's plain rules: the export gate, the review's outcomes and the export choice's saves and failures.
#include "app/importexport/ExportChoiceController.h"
#include "app/importexport/ExportGate.h"
#include "app/importexport/ImportReviewController.h"
#include "tests/framework/importexport/ImportFixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

// One row of the gate table: the three inputs and the view the gate must pick from them. The name
// field also names the generated test.
struct GateCase
{
    const char* name;
    ORVANE_ROW_NAME(GateCase)
    bool hasTokens;
    bool protect;
    bool loggedIn;
    ExportGate::View shown;
};

// Having no tokens beats the lock: the first row is protected and logged out, yet it still expects
// noTokens. The login only counts while protection is on, so the last row's logged-out state still
// gives the choice.
const GateCase gateCases[] = {
    {"NoTokensWinsOverTheLock", false, true, false, ExportGate::View::noTokens},
    {"ProtectedAndLoggedOut", true, true, false, ExportGate::View::locked},
    {"ProtectedAndLoggedIn", true, true, true, ExportGate::View::choice},
    {"Unprotected", true, false, false, ExportGate::View::choice},
};

class ExportGateShown : public ::testing::TestWithParam<GateCase>
{
};

// shown() records protection and login as the page appears, and view() then combines the token
// count with the resulting lock, so each row checks both steps together.
TEST_P(ExportGateShown, PicksTheView)
{
    ExportGate gate;
    gate.shown(GetParam().protect, GetParam().loggedIn);
    EXPECT_EQ(ExportGate::view(GetParam().hasTokens, gate.viewIsLocked()), GetParam().shown);
}

// The row's name becomes the test's name, e.g. Cases/ExportGateShown.PicksTheView/Unprotected.
INSTANTIATE_TEST_SUITE_P(Cases, ExportGateShown, ::testing::ValuesIn(gateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The gate starts protected and logged out, so it is locked until the login arrives.
TEST(ExportGate, LoginAndPreferenceChangesMoveTheLock)
{
    ExportGate gate;
    gate.shown(true, false);
    // A login while protected unlocks the view.
    gate.loginChanged(true);
    EXPECT_FALSE(gate.viewIsLocked());
    // Protection switched on while logged in: locked, and the login must end.
    EXPECT_TRUE(gate.protectChanged(true, true));
    EXPECT_TRUE(gate.viewIsLocked());
    // Protection switched off with no login leaves nothing to end, so this returns false, and the
    // view unlocks.
    EXPECT_FALSE(gate.protectChanged(false, false));
    EXPECT_FALSE(gate.viewIsLocked());
}

// The review's effects, each recorded as a line.
ImportReviewController::Effects recordedEffects(QStringList& effects)
{
    // Each callback appends one line, so a test can compare the whole order of effects at once. An
    // alert is written as its numeric code, plus " retry" when it came with a retry callback.
    ImportReviewController::Effects recorded;
    recorded.refreshMover = [&effects] { effects.append(QStringLiteral("mover")); };
    recorded.showTokens = [&effects] { effects.append(QStringLiteral("tokens")); };
    recorded.showAlert = [&effects](AppErrors error, std::function<void()> retry) {
        effects.append(QStringLiteral("alert %1%2").arg(code(error)).arg(retry ? QStringLiteral(" retry") : QString()));
    };
    recorded.reopenReview = [&effects] { effects.append(QStringLiteral("reopen")); };
    // A tell adds three lines (title with any retry marker, text, explanation), so one tell counts
    // three in effects.size().
    recorded.tell = [&effects](const QString& title, const QString& text, const QString& explain,
                               std::function<void()> retry) {
        effects.append(QStringLiteral("tell %1%2").arg(title, retry ? QStringLiteral(" retry") : QString()));
        effects.append(text);
        effects.append(explain);
    };
    return recorded;
}

// The controller works on the fixture's shared model and writes into effects. It is declared after
// effects so that the list already exists when recordedEffects captures it by reference.
class ReviewOutcomes : public ImportFixture
{
protected:
    QStringList effects;
    ImportReviewController controller{*model, recordedEffects(effects)};
};

TEST_F(ReviewOutcomes, AfterAPartialImportTheListMovesOnAndTheFailedRowsWaitForARetry)
{
    // Both rows must be accepted for the test to go on; buildImportLists then sorts them into the
    // review's lists.
    ASSERT_FALSE(model->importURI(uri(QStringLiteral("One"), QStringLiteral("x"), QStringLiteral("GEZDGNBVGY3TQOJQ"))));
    ASSERT_FALSE(model->importURI(uri(QStringLiteral("Two"), QStringLiteral("y"), QStringLiteral("MFRGGZDFMZTWQ2LK"))));
    model->buildImportLists();
    // Two's name is taken meanwhile, with another secret.
    store(QStringLiteral("Two"), QStringLiteral("y"), QStringLiteral("KRUGKIDROVUWG2ZA"));

    // One stores and Two now clashes with the stored name. The outcome is partial: the list
    // refreshes, the tokens show, and the tell offers a retry.
    EXPECT_EQ(controller.importTokens(), ImportReviewController::Outcome::partial);
    // Five lines: mover, tokens, and the tell's three lines.
    ASSERT_EQ(effects.size(), 5);
    EXPECT_EQ(effects.mid(0, 3), (QStringList{QStringLiteral("mover"), QStringLiteral("tokens"),
                                              QStringLiteral("tell Token not imported retry")}));
    // Only Two's failed row stays in the review.
    EXPECT_EQ(model->totalRows(), 1);

    effects.clear();
    // Two now sits among the conflicts; ticking it for replacement lets the retry import it fully,
    // with no tell.
    model->setSelected(model->importConflictTokenList().at(0)->id, true);
    EXPECT_EQ(controller.importTokens(), ImportReviewController::Outcome::imported);
    EXPECT_EQ(effects, (QStringList{QStringLiteral("mover"), QStringLiteral("tokens")}));
}

// A keychain that takes nothing: the failure has no other cause to name.
TEST_F(ReviewOutcomes, WhenEverySaveFailsTheAlertSaysSo)
{
    // The failing model has its own import lists, so this test builds its own review on it rather
    // than using the fixture's controller.
    FailingImporter failing(*this);
    ImportExportUIModel& importer = failing.model;
    QStringList told;
    ImportReviewController review(importer, recordedEffects(told));
    ASSERT_FALSE(
        importer.importURI(uri(QStringLiteral("One"), QStringLiteral("x"), QStringLiteral("GEZDGNBVGY3TQOJQ"))));
    importer.buildImportLists();

    // With nothing saved there is no partial outcome and no tell: only the importNoImport alert,
    // without a retry.
    EXPECT_EQ(review.importTokens(), ImportReviewController::Outcome::noneImported);
    EXPECT_EQ(told, QStringList{QStringLiteral("alert %1").arg(code(AppErrors::importNoImport))});
    // The row stays in the review for another try.
    EXPECT_EQ(importer.totalRows(), 1);
}

// What another device did meanwhile to one or two chosen rows, in words that agree with their number.
struct OvertakenCase
{
    ORVANE_ROW_NAME(OvertakenCase)
    const char* name;
    // kind picks what overtakeRow does to each row after the review is built.
    enum { changed, deleted, deletedHere, nameTaken, sameToken, secretTaken, renamed, renamedOnto, sameReplaced } kind;
    // rows is 1 or 2, and the expected texts use the singular or the plural to match.
    int rows;
    QString title;
    QString text;
    QString explain;
};

// Secrets the review imports, row i taking kSecrets[i].
const QString kSecrets[] = {QStringLiteral("GEZDGNBVGY3TQOJQ"), QStringLiteral("MFRGGZDFMZTWQ2LK")};
// Secrets stored under the same names beforehand or by the other device. They differ from
// kSecrets, so a name match makes a conflict, not a duplicate.
const QString kOtherSecrets[] = {QStringLiteral("KRUGKIDROVUWG2ZA"), QStringLiteral("ONSWG4TFOQ======")};

// Two-row texts join the names with ", ", except the rename kinds, which give a sentence for each
// row, joined by a newline in the text. The sameToken rows expect an empty explanation.
const OvertakenCase kOvertaken[] = {
    {"OneChanged", OvertakenCase::changed, 1, QStringLiteral("Token not replaced"),
     QStringLiteral("Alpha (a) was changed on another device, so it was not replaced."),
     QStringLiteral("Alpha (a) is still listed under \"Replace Tokens?\": import it again to replace it as it is "
                    "stored now.")},
    {"TwoChanged", OvertakenCase::changed, 2, QStringLiteral("Tokens not replaced"),
     QStringLiteral("Alpha (a), Bravo (b) were changed on another device, so they were not replaced."),
     QStringLiteral("Alpha (a), Bravo (b) are still listed under \"Replace Tokens?\": import them again to replace "
                    "them as they are stored now.")},
    {"OneDeleted", OvertakenCase::deleted, 1, QStringLiteral("Token not replaced"),
     QStringLiteral("Alpha (a) was deleted on another device, so it was not replaced."),
     QStringLiteral("Alpha (a) is listed under \"New Tokens to Import\" now: tick it and import again to add it "
                    "back.")},
    {"TwoDeleted", OvertakenCase::deleted, 2, QStringLiteral("Tokens not replaced"),
     QStringLiteral("Alpha (a), Bravo (b) were deleted on another device, so they were not replaced."),
     QStringLiteral("Alpha (a), Bravo (b) are listed under \"New Tokens to Import\" now: tick them and import "
                    "again to add them back.")},
    {"OneDeletedHere", OvertakenCase::deletedHere, 1, QStringLiteral("Token not replaced"),
     QStringLiteral("Alpha (a) was deleted, so it was not replaced."),
     QStringLiteral("Alpha (a) is listed under \"New Tokens to Import\" now: tick it and import again to add it "
                    "back.")},
    {"OneNameTaken", OvertakenCase::nameTaken, 1, QStringLiteral("Token not imported"),
     QStringLiteral("Alpha (a) was added on another device meanwhile, so it was not imported."),
     QStringLiteral("Alpha (a) is listed under \"Replace Tokens?\" now: tick it and import again to replace the "
                    "token stored now.")},
    {"TwoNamesTaken", OvertakenCase::nameTaken, 2, QStringLiteral("Tokens not imported"),
     QStringLiteral("Alpha (a), Bravo (b) were added on another device meanwhile, so they were not imported."),
     QStringLiteral("Alpha (a), Bravo (b) are listed under \"Replace Tokens?\" now: tick them and import again to "
                    "replace the tokens stored now.")},
    {"OneSameToken", OvertakenCase::sameToken, 1, QStringLiteral("Token not imported"),
     QStringLiteral("Alpha (a) was added on another device meanwhile, with the same secret."), QString()},
    {"TwoSameTokens", OvertakenCase::sameToken, 2, QStringLiteral("Tokens not imported"),
     QStringLiteral("Alpha (a), Bravo (b) were added on another device meanwhile, with the same secrets."), QString()},
    {"OneSecretTaken", OvertakenCase::secretTaken, 1, QStringLiteral("Token not imported"),
     QStringLiteral("Alpha (a) was added on another device meanwhile as Other 0 (o0), with the same secret, so it "
                    "was not imported."),
     QStringLiteral("Alpha (a) is listed under \"Duplicate Tokens\" now, since its secret is stored already. To "
                    "keep Alpha (a) under its own name, rename Other 0 (o0).")},
    {"TwoSecretsTaken", OvertakenCase::secretTaken, 2, QStringLiteral("Tokens not imported"),
     QStringLiteral("Alpha (a) as Other 0 (o0), Bravo (b) as Other 1 (o1) were added on another device meanwhile, "
                    "with the same secrets, so they were not imported."),
     QStringLiteral("Alpha (a), Bravo (b) are listed under \"Duplicate Tokens\" now, since their secrets are "
                    "stored already. To keep Alpha (a) under its own name, rename Other 0 (o0). To keep Bravo (b) "
                    "under its own name, rename Other 1 (o1).")},
    // A rename pairs two names: each is told in a sentence of its own.
    {"OneRenamed", OvertakenCase::renamed, 1, QStringLiteral("Token not replaced"),
     QStringLiteral("Alpha (a) was renamed Alpha (a2) on another device, so it was not replaced."),
     QStringLiteral("Alpha (a) is listed under \"New Tokens to Import\" now: tick it and import again to add it "
                    "beside Alpha (a2).")},
    {"TwoRenamed", OvertakenCase::renamed, 2, QStringLiteral("Tokens not replaced"),
     QStringLiteral("Alpha (a) was renamed Alpha (a2) on another device, so it was not replaced.\nBravo (b) was "
                    "renamed Bravo (b2) on another device, so it was not replaced."),
     QStringLiteral("Alpha (a) is listed under \"New Tokens to Import\" now: tick it and import again to add it "
                    "beside Alpha (a2). Bravo (b) is listed under \"New Tokens to Import\" now: tick it and import "
                    "again to add it beside Bravo (b2).")},
    {"OneRenamedOnto", OvertakenCase::renamedOnto, 1, QStringLiteral("Token not imported"),
     QStringLiteral("Other 0 (o0) was renamed Alpha (a) on another device, so Alpha (a) was not imported."),
     QStringLiteral("Alpha (a) is listed under \"Replace Tokens?\" now: replacing it would overwrite the secret of "
                    "the token that was Other 0 (o0).")},
    {"TwoRenamedOnto", OvertakenCase::renamedOnto, 2, QStringLiteral("Tokens not imported"),
     QStringLiteral("Other 0 (o0) was renamed Alpha (a) on another device, so Alpha (a) was not imported.\nOther 1 "
                    "(o1) was renamed Bravo (b) on another device, so Bravo (b) was not imported."),
     QStringLiteral("Alpha (a) is listed under \"Replace Tokens?\" now: replacing it would overwrite the secret of "
                    "the token that was Other 0 (o0). Bravo (b) is listed under \"Replace Tokens?\" now: replacing "
                    "it would overwrite the secret of the token that was Other 1 (o1).")},
    {"OneReplacedAlike", OvertakenCase::sameReplaced, 1, QStringLiteral("Token not replaced"),
     QStringLiteral("Alpha (a) was changed on another device to the very token imported, so it is stored already."),
     QStringLiteral("Alpha (a) is listed under \"Duplicate Tokens\" now, since it is stored already.")},
    {"TwoReplacedAlike", OvertakenCase::sameReplaced, 2, QStringLiteral("Tokens not replaced"),
     QStringLiteral("Alpha (a), Bravo (b) were changed on another device to the very tokens imported, so they are "
                    "stored already."),
     QStringLiteral("Alpha (a), Bravo (b) are listed under \"Duplicate Tokens\" now, since they are stored "
                    "already.")},
};

class OvertakenRows : public ReviewOutcomes, public ::testing::WithParamInterface<OvertakenCase>
{
protected:
    // Reviews Alpha (a) and, with two rows, Bravo (b), each ticked, and `fresh` (a new row) when set; then another
    // device does to the two rows what `kind` says.
    void overtake(decltype(OvertakenCase::kind) kind, int rows, const QString& fresh = {})
    {
        // Row i uses issuers[i] and users[i]: Alpha (a), then Bravo (b).
        const QStringList issuers{QStringLiteral("Alpha"), QStringLiteral("Bravo")};
        const QStringList users{QStringLiteral("a"), QStringLiteral("b")};
        // Kinds that overtake a replacement first store Alpha and Bravo under other secrets, so
        // the imported rows land among the conflicts and are ticked below.
        if (kind == OvertakenCase::changed || kind == OvertakenCase::deleted || kind == OvertakenCase::deletedHere ||
            kind == OvertakenCase::renamed || kind == OvertakenCase::sameReplaced) {
            for (int i = 0; i < rows; ++i)
                store(issuers.at(i), users.at(i), kOtherSecrets[i], i);
            list.loadTokens();
        }
        // renamedOnto first stores Other i, which the other device later renames onto the imported
        // name.
        if (kind == OvertakenCase::renamedOnto) {
            for (int i = 0; i < rows; ++i)
                store(QStringLiteral("Other %1").arg(i), QStringLiteral("o%1").arg(i), kOtherSecrets[i], i);
            list.loadTokens();
        }
        // The imported rows themselves, each carrying kSecrets[i].
        for (int i = 0; i < rows; ++i)
            ASSERT_FALSE(model->importURI(uri(issuers.at(i), users.at(i), kSecrets[i])));
        // The fresh row is new and has no counterpart that gets overtaken, so an import stores at
        // least it: the outcome becomes partial instead of noneImported.
        if (!fresh.isEmpty()) {
            ASSERT_FALSE(model->importURI(uri(fresh, QStringLiteral("f"), QStringLiteral("MZZGK43IONSWG4TF"))));
        }
        model->buildImportLists();
        // Every conflict is ticked for replacement so the import tries it.
        for (const TokenModelPtr& conflict : model->importConflictTokenList())
            model->setSelected(conflict->id, true);

        // A second token model on the same keychain stands for the other device: its writes reach
        // the keychain without going through list. Only deletedHere goes through list itself.
        TokenUIModel elsewhere(partsOn(device.keychain()));
        elsewhere.loadTokens();
        // ASSERT_NO_FATAL_FAILURE carries a helper's failed assertion up, so the test stops
        // instead of running on half overtaken.
        for (int i = 0; i < rows; ++i)
            ASSERT_NO_FATAL_FAILURE(overtakeRow(elsewhere, kind, i, issuers.at(i), users.at(i)));
    }

private:
    void overtakeRow(TokenUIModel& elsewhere, decltype(OvertakenCase::kind) kind, int i, const QString& issuer,
                     const QString& user)
    {
        switch (kind) {
        // Keeps the id, names, row and secret, and sets the digits to large: a change of settings
        // only.
        case OvertakenCase::changed: {
            const TokenModelPtr stored = storedAs(elsewhere, issuer);
            ASSERT_TRUE(stored);
            const TokenModelPtr edited =
                TokenModel::make(stored->Username, stored->Issuer, tokenPeriods::standard, tokenDigits::large,
                                 tokenAlgorithms::standard, stored->RowIndex, stored->Secret, stored->Synchronizable);
            edited->id = stored->id;
            elsewhere.saveToken(edited, true);
            break;
        }
        case OvertakenCase::deleted: {
            const TokenModelPtr stored = storedAs(elsewhere, issuer);
            ASSERT_TRUE(stored);
            ASSERT_TRUE(elsewhere.deleteToken(stored->id));
            break;
        }
        // Deleted through list, this device's own model, so the expected text leaves out "on
        // another device".
        case OvertakenCase::deletedHere: {
            const TokenModelPtr stored = storedAs(list, issuer);
            ASSERT_TRUE(stored);
            ASSERT_TRUE(list.deleteToken(stored->id));
            break;
        }
        // Nothing was stored before, so the name is now taken, with a different secret.
        case OvertakenCase::nameTaken:
            store(issuer, user, kOtherSecrets[i], i);
            break;
        // Same name and same secret: the import finds the token stored already.
        case OvertakenCase::sameToken:
            store(issuer, user, kSecrets[i], i);
            break;
        // Another name now holds the imported secret.
        case OvertakenCase::secretTaken:
            store(QStringLiteral("Other %1").arg(i), QStringLiteral("o%1").arg(i), kSecrets[i], i);
            list.loadTokens(); // the list shows it, as after the sync
            break;
        // Only the user changes, from a to a2, so Alpha (a) is free again.
        case OvertakenCase::renamed:
            ASSERT_NO_FATAL_FAILURE(rename(elsewhere, issuer, issuer, user + u'2'));
            break;
        // Other i takes the imported name while keeping its own, different secret.
        case OvertakenCase::renamedOnto:
            ASSERT_NO_FATAL_FAILURE(rename(elsewhere, QStringLiteral("Other %1").arg(i), issuer, user));
            break;
        // The stored token is replaced by exactly what the import carries: standard settings and
        // kSecrets[i].
        case OvertakenCase::sameReplaced: {
            const TokenModelPtr stored = storedAs(elsewhere, issuer);
            ASSERT_TRUE(stored);
            elsewhere.saveToken(TokenModel::make(user, issuer, tokenPeriods::standard, tokenDigits::standard,
                                                 tokenAlgorithms::standard, 0, kSecrets[i], 1),
                                true, false, false, stored.get());
            break;
        }
        }
    }

    // As the other device's edit form renames a token: one rewrite that keeps its id and secret.
    static void rename(TokenUIModel& elsewhere, const QString& from, const QString& issuer, const QString& user)
    {
        const TokenModelPtr stored = storedAs(elsewhere, from);
        ASSERT_TRUE(stored);
        const TokenModelPtr renamed =
            TokenModel::make(user, issuer, tokenPeriods::standard, tokenDigits::standard, tokenAlgorithms::standard,
                             stored->RowIndex, stored->Secret, stored->Synchronizable);
        renamed->id = stored->id;
        // The rewrite must report written, or the case would check a rename that never happened.
        ASSERT_EQ(elsewhere.tokenKeychain().rewrite(*stored, *renamed), TokenKeychain::Write::written);
    }

    // Returns the first token with that issuer, or null when there is none; callers assert it is
    // found.
    static TokenModelPtr storedAs(const TokenUIModel& elsewhere, const QString& issuer)
    {
        for (const TokenModelPtr& token : elsewhere.tokenList())
            if (token->Issuer == issuer)
                return token;
        return nullptr;
    }
};

// Without a fresh row nothing imports: the outcome is noneImported, and only the tell is recorded.
TEST_P(OvertakenRows, AreNamedWithTheirReasonInWordsOfTheirNumber)
{
    const OvertakenCase& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(overtake(row.kind, row.rows));

    EXPECT_EQ(controller.importTokens(), ImportReviewController::Outcome::noneImported);
    // Three lines, the tell alone; a mover or tokens line here would mean something was stored.
    ASSERT_EQ(effects.size(), 3) << effects.join(u'\n').toStdString();
    EXPECT_EQ(effects.at(0), QStringLiteral("tell ") + row.title);
    // Compared as std::string so that a mismatch prints both texts readably.
    EXPECT_EQ(effects.at(1).toStdString(), row.text.toStdString());
    EXPECT_EQ(effects.at(2).toStdString(), row.explain.toStdString());
}

// Test names read ReviewOutcomes/OvertakenRows.<test>/<row name>.
INSTANTIATE_TEST_SUITE_P(ReviewOutcomes, OvertakenRows, ::testing::ValuesIn(kOvertaken),
                         [](const auto& info) { return std::string(info.param.name); });

// After a partial import the alert's "Try Again" reopens the review the model's lists make: each row the alert says
// is listed under a heading stands there, and a row that is gone from the review is not pointed at.
TEST_P(OvertakenRows, PointOnlyAtRowsTheReviewListsAfterAPartialImport)
{
    const OvertakenCase& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(overtake(row.kind, row.rows, QStringLiteral("Fresh")));

    // The fresh row stores, so the outcome is partial: mover, tokens, then the tell's three lines,
    // with the explanation fifth.
    EXPECT_EQ(controller.importTokens(), ImportReviewController::Outcome::partial);
    ASSERT_EQ(effects.size(), 5) << effects.join(u'\n').toStdString();
    const QString& explain = effects.at(4);
    // Each heading the explanation may name, mapped to the model list shown under it after the
    // partial import.
    const QHash<QString, QList<TokenModelPtr>> underHeading{
        {QStringLiteral("Duplicate Tokens"), model->importDuplicateTokenList()},
        {QStringLiteral("Replace Tokens?"), model->importConflictTokenList()},
        {QStringLiteral("New Tokens to Import"), model->importTokenList()},
    };
    // Captures the names before "is/are (still) listed under" and the quoted heading. For example,
    // 'Alpha (a), Bravo (b) are listed under "New Tokens to Import"' gives the two names and New
    // Tokens to Import.
    static const QRegularExpression listed(QStringLiteral("^(.*) (?:is|are)(?: still)? listed under \"([^\"]+)\""));
    int pointedAt = 0;
    // Splits after ".", "!" or "?" followed by space, so the two-row rename texts are checked
    // sentence by sentence.
    for (const QString& sentence :
         explain.split(QRegularExpression(QStringLiteral("(?<=[.!?])\\s+")), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = listed.match(sentence);
        // Sentences that point at no heading, such as "To keep Alpha (a) under its own name,
        // rename Other 0 (o0).", are skipped.
        if (!match.hasMatch())
            continue;
        // A heading outside the three would point at nothing the review shows.
        ASSERT_TRUE(underHeading.contains(match.captured(2))) << sentence.toStdString();
        QStringList shown;
        for (const TokenModelPtr& token : underHeading.value(match.captured(2)))
            shown.append(ImportExportUIModel::tokenLabel(*token));
        // Each row named in the sentence counts once and must stand in that heading's list.
        for (const QString& label : {QStringLiteral("Alpha (a)"), QStringLiteral("Bravo (b)")}) {
            if (!match.captured(1).contains(label))
                continue;
            ++pointedAt;
            EXPECT_TRUE(shown.contains(label))
                << "the alert says " << label.toStdString() << " is listed under \"" << match.captured(2).toStdString()
                << "\"; the review lists there: " << shown.join(u", ").toStdString();
        }
    }
    // A row the review keeps is pointed at; a duplicate leaves the review with the partial import.
    const bool kept = row.kind != OvertakenCase::sameToken && row.kind != OvertakenCase::secretTaken &&
                      row.kind != OvertakenCase::sameReplaced;
    // For the other kinds, every overtaken row, one or two, must be pointed at.
    EXPECT_EQ(pointedAt, kept ? row.rows : 0) << explain.toStdString();
}

TEST_F(ReviewOutcomes, ASuccessfulImportRefreshesAndShowsTheTokens)
{
    // A single new row with nothing stored against it.
    ASSERT_FALSE(model->importURI(uri(QStringLiteral("One"), QStringLiteral("x"), QStringLiteral("GEZDGNBVGY3TQOJQ"))));
    model->buildImportLists();
    // A full import gives only the refresh and the token list, with no tell or alert.
    EXPECT_EQ(controller.importTokens(), ImportReviewController::Outcome::imported);
    EXPECT_EQ(effects, (QStringList{QStringLiteral("mover"), QStringLiteral("tokens")}));
}

class ExportSaves : public ImportFixture
{
protected:
    // Three callbacks: the save dialog records the proposed name and answers savePath; the failure
    // reporter keeps the title; the alert recorder keeps the code. An empty savePath stands for a
    // cancelled dialog.
    ExportSaves()
        : controller(*model, list,
                     {[this](const SaveDialog::Request& request) {
                          asked.append(request.defaultName);
                          return savePath;
                      },
                      [this](const QString& title, const QString&) { failures.append(title); },
                      [this](AppErrors error) { alerts.append(code(error)); }})
    {
    }

    QTemporaryDir folder;
    QString savePath;
    QStringList asked;
    QStringList failures;
    ExportChoiceController controller;
};

TEST_F(ExportSaves, NoTokensIsSaidForBothFormats)
{
    // With no tokens, neither format opens the dialog, and each raises exportNoTokens once.
    EXPECT_EQ(controller.exportJSON(), ExportChoiceController::Outcome::noTokens);
    EXPECT_EQ(controller.exportZip(), ExportChoiceController::Outcome::noTokens);
    EXPECT_EQ(alerts, (QList<int>{code(AppErrors::exportNoTokens), code(AppErrors::exportNoTokens)}));
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(ExportSaves, SavedPrivatelyOrTheFailureIsReported)
{
    store(QStringLiteral("Acme"), QStringLiteral("al"), QStringLiteral("JBSWY3DPEHPK3PXP"));
    list.loadTokens();
    // The User flags are listed with the Owner ones because Qt reports both for a file the running
    // user owns.
    const QFileDevice::Permissions ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;

    // Counted in a temporary folder of this test's own: other test processes make and remove theirs meanwhile.
    QTemporaryDir ownTemp;
    ASSERT_TRUE(ownTemp.isValid());
    const QByteArray userTemp = qgetenv("TMPDIR");
    // Points the temporary folder at ownTemp so that the archive folders counted below are only
    // this test's.
    qputenv("TMPDIR", QFile::encodeName(ownTemp.path()));
    // The guard restores TMPDIR even when an ASSERT returns early.
    const auto restoreTemp = qScopeGuard([&] {
        if (userTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", userTemp);
    });
    // QDir::tempPath follows TMPDIR on Unix; this check proves the redirection took effect before
    // anything is counted.
    ASSERT_EQ(QDir::tempPath(), ownTemp.path());
    // Counts the orvane-* folders the zip export may make while it works.
    const auto archiveFolders = [] {
        return QDir(QDir::tempPath()).entryList({QStringLiteral("orvane-*")}, QDir::Dirs).size();
    };
    const auto foldersBefore = archiveFolders();
    savePath = folder.filePath(QStringLiteral("tokens.json"));
    EXPECT_EQ(controller.exportJSON(), ExportChoiceController::Outcome::saved);
    // Neither group nor others may read the saved file.
    EXPECT_EQ(QFile::permissions(savePath), ownerOnly);
    savePath = folder.filePath(QStringLiteral("tokens.zip"));
    EXPECT_EQ(controller.exportZip(), ExportChoiceController::Outcome::saved);
    EXPECT_EQ(QFile::permissions(savePath), ownerOnly);
    // The dialog was offered the controller's default name for each format, in the order of the
    // calls.
    EXPECT_EQ(asked, (QStringList{ExportChoiceController::jsonFileName, ExportChoiceController::zipFileName}));

    // A folder that does not exist makes the JSON save fail, and the reporter gets one "Export
    // failed".
    savePath = folder.filePath(QStringLiteral("missing/tokens.json"));
    EXPECT_EQ(controller.exportJSON(), ExportChoiceController::Outcome::failed);
    // The export document itself carried no message, so the failure came from the write.
    EXPECT_TRUE(model->jsonExportDoc().message.isEmpty());
    savePath = QString();
    // An empty path means a cancelled dialog: reported to no one, so failures still holds a single
    // title.
    EXPECT_EQ(controller.exportZip(), ExportChoiceController::Outcome::cancelled);
    EXPECT_EQ(failures, QStringList{QStringLiteral("Export failed")});
    // No archive folder outlives its export.
    EXPECT_EQ(archiveFolders(), foldersBefore);
}

} // namespace
