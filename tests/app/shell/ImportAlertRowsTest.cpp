// The alert after an import that another device of the account overtook, in the program as main() assembles it: each
// of its sentences names the token it speaks of, and a row it says is listed is listed, under that heading, in the
// review that shows once the alert is answered. After a partial import it says what was imported. What the laptop
// does reaches this device through the account, as the sync brings it.
#include "app/navigation/SidebarMenu.h"
#include "app/shell/LaunchRequest.h"
#include "core/cloud/CKMessage.h"
#include "core/cloud/iCloudNotifications.h"
#include "core/common/Corekin.h"
#include "core/storage/TokenUIModel.h"
#include "framework/ui/ElidedCheckBox.h"
#include "framework/ui/ElidedLabel.h"
#include "platform/cloud/CKContainer.h"
#include "platform/dispatch/Clock.h"
#include "tests/app/shell/OtherDevice.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/FakeClock.h"
#include "tests/support/UserClick.h"
#include "tests/support/WaitUntil.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct LinkRow
{
    const char* issuer;
    const char* user;
    int secret; // RunningApp::secret's index
};

QString labelOf(const LinkRow& row)
{
    return QStringLiteral("%1 (%2)").arg(QLatin1String(row.issuer), QLatin1String(row.user));
}

// The review's rows under each heading, as shown now; empty when no review shows.
QHash<QString, QStringList> reviewedUnderHeadings()
{
    QHash<QString, QStringList> rows;
    QWidget* review = RunningApp::find(QStringLiteral("importReview"));
    if (!review)
        return rows;
    const QStringList headings{QStringLiteral("Not Imported"), QStringLiteral("Duplicate Tokens"),
                               QStringLiteral("Replace Tokens?"), QStringLiteral("New Tokens to Import")};
    QString heading;
    // Children come in the order they were made, which is the order they stand in.
    for (const QWidget* widget : review->findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        if (const auto* duplicate = qobject_cast<const ElidedLabel*>(widget))
            rows[heading].append(duplicate->fullText());
        else if (const auto* check = qobject_cast<const ElidedCheckBox*>(widget))
            rows[heading].append(check->fullText());
        else if (const auto* label = qobject_cast<const QLabel*>(widget); label && headings.contains(label->text()))
            heading = label->text();
    }
    return rows;
}

QCheckBox* reviewedRow(const QString& label)
{
    QWidget* review = RunningApp::find(QStringLiteral("importReview"));
    if (!review)
        return nullptr;
    for (auto* check : review->findChildren<ElidedCheckBox*>())
        if (check->fullText() == label && check->isVisible())
            return check;
    return nullptr;
}

// What a case does: the laptop's tokens before the links open, the links, the rows the user ticks, and what the
// laptop does before "Import tokens".
struct OvertakenImport
{
    ORVANE_ROW_NAME(OvertakenImport)
    const char* name;
    QList<LinkRow> storedBefore;
    QList<LinkRow> links;
    QStringList ticked;
    void (*meanwhile)(OtherDevice& laptop);
    // Sentences the alert holds, among others.
    QStringList says;
    // Where set, the whole of the alert's message; then also the rows under each heading once it is answered, none
    // of them ticked, the tokens stored ("<label> <secret index>") and this device's change messages: none.
    QString message{};
    QHash<QString, QStringList> listedAfter{};
    QStringList storedAfter{};
    // The import starts before the sync brings the laptop's change: both went at it at once.
    bool atOnce = false;
};

const OvertakenImport kOvertakenImports[] = {
    // Romeo2 is imported; Sierra2's secret was stored as Other3 meanwhile. The review is gone after the alert.
    {"SecretStoredUnderAnotherName",
     {},
     {{"Romeo2", "r@x.com", 40}, {"Sierra2", "s@x.com", 41}},
     {},
     [](OtherDevice& laptop) {
         laptop.addToken(QStringLiteral("Other3"), QStringLiteral("o@x.com"), RunningApp::secret(41));
     },
     {QStringLiteral("Romeo2 (r@x.com) was imported."),
      QStringLiteral("Sierra2 (s@x.com) was added on another device meanwhile as Other3 (o@x.com), with the same "
                     "secret, so it was not imported.")}},
    // Lima is imported; Mike, ticked to replace, was changed; Papa's secret was stored as Oscar2. "Try Again" shows
    // Mike alone.
    {"ChangedAndSecretStored",
     {{"Mike", "m@x.com", 9}},
     {{"Lima", "l@x.com", 40}, {"Mike", "m@x.com", 41}, {"Papa", "p@x.com", 42}},
     {QStringLiteral("Mike (m@x.com)")},
     [](OtherDevice& laptop) {
         OtherDevice::saveWithDigits(laptop.list(), laptop.idOf(QStringLiteral("Mike")), tokenDigits::large);
         laptop.addToken(QStringLiteral("Oscar2"), QStringLiteral("o@x.com"), RunningApp::secret(42));
     },
     {QStringLiteral("Lima (l@x.com) was imported."),
      QStringLiteral("Mike (m@x.com) was changed on another device, so it was not replaced."),
      QStringLiteral("Papa (p@x.com) was added on another device meanwhile as Oscar2 (o@x.com), with the same "
                     "secret, so it was not imported.")}},
    // Echo, ticked to replace, was deleted meanwhile: nothing is imported, the delete stands, and after OK the review
    // offers Echo among the new tokens.
    {"ReplacedTokenDeleted",
     {{"Echo", "e@x.com", 9}},
     {{"Echo", "e@x.com", 40}},
     {QStringLiteral("Echo (e@x.com)")},
     [](OtherDevice& laptop) { ASSERT_TRUE(laptop.list().deleteToken(laptop.idOf(QStringLiteral("Echo")))); },
     {QStringLiteral("Echo (e@x.com) was deleted on another device, so it was not replaced."),
      QStringLiteral("Echo (e@x.com) is listed under \"New Tokens to Import\" now: tick it and import again to add it "
                     "back.")}},
    // Nothing is imported, for two reasons: Alpha's name was taken and Bravo's secret stored meanwhile. The review
    // stays.
    {"TwoReasonsNoneImported",
     {},
     {{"Alpha", "a@x.com", 40}, {"Bravo", "b@x.com", 41}},
     {},
     [](OtherDevice& laptop) {
         laptop.addToken(QStringLiteral("Alpha"), QStringLiteral("a@x.com"), RunningApp::secret(12));
         laptop.addToken(QStringLiteral("Other"), QStringLiteral("o@x.com"), RunningApp::secret(41));
     },
     {QStringLiteral("Alpha (a@x.com) was added on another device meanwhile, so it was not imported."),
      QStringLiteral("Alpha (a@x.com) is listed under \"Replace Tokens?\" now: tick it and import again to replace "
                     "the token stored now."),
      QStringLiteral("Bravo (b@x.com) is listed under \"Duplicate Tokens\" now, since its secret is stored "
                     "already.")}},
    // Xray, ticked to replace, was renamed meanwhile and keeps its secret: nothing is replaced, and the row, under a
    // name no token holds now, waits unticked among the new tokens.
    {"ReplacedTokenRenamed",
     {{"Xray", "x@x.com", 9}},
     {{"Xray", "x@x.com", 40}},
     {QStringLiteral("Xray (x@x.com)")},
     [](OtherDevice& laptop) {
         laptop.rename(laptop.idOf(QStringLiteral("Xray")), QStringLiteral("Xray"), QStringLiteral("x2@x.com"));
     },
     {},
     QStringLiteral("Xray (x@x.com) was renamed Xray (x2@x.com) on another device, so it was not replaced.\n\n"
                    "Xray (x@x.com) is listed under \"New Tokens to Import\" now: tick it and import again to add "
                    "it beside Xray (x2@x.com)."),
     {{QStringLiteral("New Tokens to Import"), {QStringLiteral("Xray (x@x.com)")}}},
     {QStringLiteral("Xray (x2@x.com) 9")}},
    // Echo was renamed onto Mike, a new row: Echo's secret is what a replacement of Mike would overwrite.
    {"StoredTokenRenamedOntoANewRow",
     {{"Echo", "e@x.com", 9}},
     {{"Mike", "mk@x.com", 40}},
     {},
     [](OtherDevice& laptop) {
         laptop.rename(laptop.idOf(QStringLiteral("Echo")), QStringLiteral("Mike"), QStringLiteral("mk@x.com"));
     },
     {},
     QStringLiteral("Echo (e@x.com) was renamed Mike (mk@x.com) on another device, so Mike (mk@x.com) was not "
                    "imported.\n\nMike (mk@x.com) is listed under \"Replace Tokens?\" now: replacing it would "
                    "overwrite the secret of the token that was Echo (e@x.com)."),
     {{QStringLiteral("Replace Tokens?"), {QStringLiteral("Mike (mk@x.com)")}}},
     {QStringLiteral("Mike (mk@x.com) 9")}},
    // Both devices replace Delta from the same link at once; the laptop's write lands first. Delta holds what this
    // device would write: the row is done.
    {"SameReplacementAtOnce",
     {{"Delta", "d@x.com", 9}},
     {{"Delta", "d@x.com", 40}},
     {QStringLiteral("Delta (d@x.com)")},
     [](OtherDevice& laptop) { laptop.replaceSecret(laptop.idOf(QStringLiteral("Delta")), RunningApp::secret(40)); },
     {},
     QStringLiteral("Delta (d@x.com) was changed on another device to the very token imported, so it is stored "
                    "already.\n\nDelta (d@x.com) is listed under \"Duplicate Tokens\" now, since it is stored "
                    "already."),
     {{QStringLiteral("Duplicate Tokens"), {QStringLiteral("Delta (d@x.com)")}}},
     {QStringLiteral("Delta (d@x.com) 40")},
     true},
};

// This device's change messages in the account, as "<type> <count> <text>", once its sends are done; and whether the
// laptop's were read at all, so that none from here means none sent. Read on the device's clock: on another, the
// account would forget what the device wrote as long past.
QStringList sentFromHere(const TempDevice& profile, Clock& clock, bool& laptopSeen)
{
    iCloudNotifications::shared().waitUntilAllOperationsAreFinished();
    CKContainer account(*profile.cloudAccount(), clock);
    QStringList sent;
    laptopSeen = false;
    for (const CKRecord& record :
         account.privateCloudDatabase()
             .perform(CKQuery{messageRecordType, CKPredicate::truePredicate(), {}}, messageZoneID, 0)
             .records) {
        const std::optional<CKMessage> message = CKMessage::fromRecord(record, clock);
        if (!message)
            continue;
        if (message->senderID() == Corekin::shared().appUUID)
            sent << QStringLiteral("%1 %2 %3").arg(rawValue(message->type)).arg(message->count).arg(message->text);
        else
            laptopSeen = true;
    }
    return sent;
}

class OvertakenImportAlert : public ::testing::TestWithParam<OvertakenImport>
{
protected:
    // Until the laptop's change reaches this device's list, as the sync brings it: the sync waits out a quiet spell
    // on the device's clock, which moves a second at each look instead of making the test sit through it.
    [[nodiscard]] bool waitForTheSync()
    {
        return QTest::qWaitFor(
            [&] {
                if (running.device().tokens().listHash() == laptop.list().listHash())
                    return true;
                clock.advance(1.0);
                return false;
            },
            waitCeilingMs);
    }

    FakeClock clock;
    RunningApp running{{.defaults = {{QStringLiteral("iCloudEnabled"), true}}, .cloudAccount = true, .clock = &clock}};
    // The start-up waits on the device's clock too.
    bool welcomed = QTest::qWaitFor(
        [&] {
            if (SidebarMenu::shared().selectedMenu() == sidebarMenuItems::welcome)
                return true;
            clock.advance(0.5);
            return false;
        },
        waitCeilingMs);
    OtherDevice laptop{running.profile()};
};

TEST_P(OvertakenImportAlert, NamesEachTokenAndPointsOnlyAtRowsTheReviewThenLists)
{
    const OvertakenImport& row = GetParam();
    ASSERT_TRUE(welcomed);
    for (const LinkRow& stored : row.storedBefore)
        laptop.addToken(QLatin1String(stored.issuer), QLatin1String(stored.user), RunningApp::secret(stored.secret));
    TokenUIModel& tokens = running.device().tokens();
    ASSERT_TRUE(waitForTheSync()) << "this device's list never caught up with the laptop's";
    ASSERT_EQ(tokens.tokenListIds().size(), row.storedBefore.size());

    QStringList links;
    QStringList labels;
    for (const LinkRow& link : row.links) {
        links << QStringLiteral("otpauth://totp/%1:%2?secret=%3&issuer=%1")
                     .arg(QLatin1String(link.issuer), QLatin1String(link.user), RunningApp::secret(link.secret));
        labels << labelOf(link);
    }
    running.delegate().handleRequest(LaunchRequest{false, links});
    WAIT_UNTIL(reviewedUnderHeadings().value(QStringLiteral("New Tokens to Import")).size() +
                   reviewedUnderHeadings().value(QStringLiteral("Replace Tokens?")).size() ==
               links.size());
    for (const QString& label : row.ticked) {
        QCheckBox* check = reviewedRow(label);
        ASSERT_TRUE(check) << label.toStdString();
        ASSERT_TRUE(scrollIntoView(check));
        ASSERT_TRUE(userClick(check));
        WAIT_UNTIL(check->isChecked());
    }

    ASSERT_NO_FATAL_FAILURE(row.meanwhile(laptop));
    laptop.list().loadTokens();
    for (const TokenModelPtr& token : laptop.list().tokenList())
        labels << QStringLiteral("%1 (%2)").arg(token->Issuer, token->Username);
    if (!row.atOnce) {
        ASSERT_TRUE(waitForTheSync()) << "this device's list never caught up with the laptop's";
    }
    auto* import = RunningApp::find<QAbstractButton>(QStringLiteral("importTokensButton"));
    ASSERT_TRUE(import);
    ASSERT_TRUE(scrollIntoView(import));
    ASSERT_TRUE(userClick(import));
    QDialog* alert = nullptr;
    WAIT_UNTIL((alert = RunningApp::shownAlert()));
    const QString message = alert->findChild<QLabel*>(QStringLiteral("alertMessage"))->text();
    const QStringList sentences =
        message.split(QRegularExpression(QStringLiteral("(?<=[.!?])\\s+")), Qt::SkipEmptyParts);
    for (const QString& said : row.says)
        EXPECT_TRUE(sentences.contains(said)) << "not said: " << said.toStdString() << "\nin:\n"
                                              << message.toStdString();
    if (!row.message.isEmpty()) {
        EXPECT_EQ(message, row.message);
    }

    // Each sentence names its token; of each one said to be listed, the heading it is listed under.
    static const QRegularExpression listed(QStringLiteral("^(.*) (?:is|are)(?: still)? listed under \"([^\"]+)\""));
    QList<std::pair<QString, QString>> pointedAt;
    for (const QString& sentence : sentences) {
        QStringList named;
        for (const QString& label : std::as_const(labels))
            if (sentence.contains(label))
                named << label;
        EXPECT_FALSE(named.isEmpty()) << "a sentence names no token: " << sentence.toStdString();
        const QRegularExpressionMatch match = listed.match(sentence);
        if (!match.hasMatch())
            continue;
        const QString subject = match.captured(1);
        for (const QString& label : std::as_const(named))
            if (subject.contains(label))
                pointedAt.append({label, match.captured(2)});
    }

    // The alert's first button: "Try Again" where it offers one, else "OK".
    ASSERT_TRUE(userClick(alert->findChild<QAbstractButton*>(QStringLiteral("alertButton0"))));
    WAIT_UNTIL(!RunningApp::shownAlert());
    for (const auto& [label, heading] : std::as_const(pointedAt)) {
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return reviewedUnderHeadings().value(heading).contains(label); }, waitCeilingMs))
            << "the alert says " << label.toStdString() << " is listed under \"" << heading.toStdString()
            << "\", but the review shows " << (RunningApp::find(QStringLiteral("importReview")) ? "" : "no rows")
            << reviewedUnderHeadings().value(heading).join(u", ").toStdString();
    }
    if (row.message.isEmpty())
        return;
    EXPECT_TRUE(QTest::qWaitFor([&] { return reviewedUnderHeadings() == row.listedAfter; }, waitCeilingMs))
        << "the review shows " << reviewedUnderHeadings().size() << " headings";
    for (const auto& [heading, rows] : row.listedAfter.asKeyValueRange())
        EXPECT_EQ(reviewedUnderHeadings().value(heading), rows) << heading.toStdString();
    for (const QString& label : reviewedUnderHeadings().value(QStringLiteral("New Tokens to Import")) +
                                    reviewedUnderHeadings().value(QStringLiteral("Replace Tokens?"))) {
        const QCheckBox* check = reviewedRow(label);
        ASSERT_TRUE(check) << label.toStdString();
        EXPECT_FALSE(check->isChecked()) << label.toStdString() << " is ticked, though the user did not tick it again";
    }
    QStringList stored;
    for (const TokenModelPtr& token : tokens.tokenList()) {
        int secret = -1;
        for (int i = 0; i < 64 && secret < 0; ++i)
            if (token->Secret == RunningApp::secret(i))
                secret = i;
        stored << QStringLiteral("%1 (%2) %3").arg(token->Issuer, token->Username).arg(secret);
    }
    stored.sort();
    EXPECT_EQ(stored, row.storedAfter);
    bool laptopSeen = false;
    EXPECT_EQ(sentFromHere(running.profile(), clock, laptopSeen), QStringList());
    EXPECT_TRUE(laptopSeen) << "the account's messages were not read: the laptop's are not among them";
}

INSTANTIATE_TEST_SUITE_P(ImportAlertRows, OvertakenImportAlert, ::testing::ValuesIn(kOvertakenImports),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
