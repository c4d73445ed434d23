// The alert after an import that another device of the account overtook, in the program as main() assembles it: each
// of its sentences names the token it speaks of, and a row it says is listed is listed, under that heading, in the
// review that shows once the alert is answered. After a partial import it says what was imported. What the laptop
// does reaches this device through the account, as the sync brings it.
#include "app/navigation/SidebarMenu.h"
#include "app/shell/LaunchRequest.h"
#include "core/storage/TokenUIModel.h"
#include "framework/ui/ElidedCheckBox.h"
#include "framework/ui/ElidedLabel.h"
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
};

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
    RunningApp running{
        {.defaults = {{QStringLiteral("iCloudEnabled"), true}}, .cloudAccount = true, .clock = &clock}};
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

    row.meanwhile(laptop);
    laptop.list().loadTokens();
    for (const TokenModelPtr& token : laptop.list().tokenList())
        labels << QStringLiteral("%1 (%2)").arg(token->Issuer, token->Username);
    ASSERT_TRUE(waitForTheSync()) << "this device's list never caught up with the laptop's";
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
}

INSTANTIATE_TEST_SUITE_P(ImportAlertRows, OvertakenImportAlert, ::testing::ValuesIn(kOvertakenImports),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
