/*
 * Builds each information page directly through InfoPages::build with recording actions. It checks
 * where every clickable leads, the FAQ back row, keyboard reach, which pages scroll, the cloud
 * status box and the refusal of an unknown name. Recorder turns every navigate, openUrl and
 * showAbout call into a string such as "page:faq". expectedEvent derives the same string from the
 * target properties a button carries, so each click is compared against the target the button
 * declares. The EveryPage suite runs every page twice, with and without contact settings.
 */
#include "app/info/InfoPages.h"

#include "ShownTexts.h"
#include "app/info/InfoBlockViews.h"
#include "app/info/InfoPageView.h"
#include "framework/ui/InfoBlocks.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Fixed settings, so the pages show the same version and folders on every machine; the mail and
// review fields are filled only when contact is true and stay empty otherwise.
InfoSettings settings(bool contact)
{
    InfoSettings s;
    s.version = QStringLiteral("1.0.0");
    s.build = QStringLiteral("3");
    s.dataFolder = QStringLiteral("~/.local/share/orvane");
    s.cloudFolder = QStringLiteral("~/.local/share/orvane/cloud");
    if (contact) {
        s.contactMail = QStringLiteral("feedback@example.org");
        s.reviewUrl = QStringLiteral("https://example.org/review");
    }
    return s;
}

// What the pages asked the window to do, in order.
struct Recorder
{
    QStringList events;
    // Handed out as is by accountStatus; it stays empty unless a test sets it.
    std::optional<CKAccountStatus> status;

    // The lambdas capture this, so the Recorder must outlive every page built from these actions.
    InfoActions actions()
    {
        InfoActions a;
        a.navigate = [this](const QString& page) { events << u"page:" + page; };
        a.openUrl = [this](const QUrl& url) { events << u"url:" + url.toString(); };
        a.showAbout = [this] { events << QStringLiteral("about"); };
        a.accountStatus = [this] { return status; };
        return a;
    }
};

// Reads the kind, stored as an int property, and the target value, and formats them as Recorder
// would. A url target goes through QUrl, so both sides compare in QUrl's string form. The none
// kind gives an empty string, which never equals a recorded event.
QString expectedEvent(const QWidget* w)
{
    const auto kind = static_cast<InfoTarget::Kind>(w->property(InfoBlockViews::targetKindProperty).toInt());
    const QString value = w->property(InfoBlockViews::targetProperty).toString();
    switch (kind) {
    case InfoTarget::Kind::page:
        return u"page:" + value;
    case InfoTarget::Kind::url:
        return u"url:" + QUrl(value).toString();
    case InfoTarget::Kind::aboutWindow:
        return QStringLiteral("about");
    case InfoTarget::Kind::none:
        break;
    }
    return {};
}

struct PageCase
{
    QString page;
    bool contact;
    // For example, page "faq" with contact is named faq_WithContact, which becomes the test case's
    // name.
    std::string name() const { return page.toStdString() + (contact ? "_WithContact" : "_WithoutContact"); }
    ORVANE_ROW_NAME(PageCase)
};

class EveryPage : public ::testing::TestWithParam<PageCase>
{
};

// Every link, row and button leads where its target says, and a page target is a page that exists.
TEST_P(EveryPage, EachClickableLeadsToItsTarget)
{
    Recorder recorder;
    std::unique_ptr<QWidget> page(
        InfoPages::build(GetParam().page, recorder.actions(), nullptr, settings(GetParam().contact)));
    ASSERT_TRUE(page);
    page->resize(520, 640);
    page->show();
    const QStringList pages = InfoPages::names();
    // Buttons without a target property are not links and are skipped.
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
        if (!b->property(InfoBlockViews::targetProperty).isValid())
            continue;
        SCOPED_TRACE(b->objectName().toStdString());
        // An object name is needed to find the widget, and an accessible name is needed for it to
        // be read out.
        EXPECT_FALSE(b->objectName().isEmpty());
        EXPECT_FALSE(b->accessibleName().isEmpty());
        recorder.events.clear();
        // Scrolled to, as a user does before clicking.
        if (auto* scroll = page->findChild<QScrollArea*>())
            scroll->ensureWidgetVisible(b);
        // Clicks two pixels from the right edge rather than at the centre, so a row must respond
        // across its width and not only over its text.
        ASSERT_TRUE(userClickAt(b, QPoint(b->width() - 2, b->height() / 2)));
        // Exactly one action per click: none means the click missed, and two means the click set
        // off more than one action.
        ASSERT_EQ(recorder.events.size(), 1);
        EXPECT_EQ(recorder.events.front(), expectedEvent(b));
        if (recorder.events.front().startsWith(u"page:")) {
            // mid(5) drops the "page:" prefix, leaving a page name that must be one InfoPages can
            // build.
            EXPECT_TRUE(pages.contains(recorder.events.front().mid(5))) << recorder.events.front().toStdString();
        }
    }
}

// Each page name appears twice, first without and then with contact settings.
std::vector<PageCase> pageCases()
{
    std::vector<PageCase> cases;
    for (const QString& name : InfoPages::names())
        for (bool contact : {false, true})
            cases.push_back({name, contact});
    return cases;
}

// Cases are named by PageCase::name, so a failure names the page and whether it had contact
// settings.
INSTANTIATE_TEST_SUITE_P(InfoPages, EveryPage, ::testing::ValuesIn(pageCases()),
                         [](const auto& info) { return info.param.name(); });

// Each FAQ sub-page has a back row wider than 500 of the page's 600 pixels, and a click 4 pixels
// from its right end navigates to faq; the overview itself has no back row.
TEST(InfoPageFrames, FaqSubPagesLeadBackToTheOverviewFromAnywhereOnTheRow)
{
    Recorder recorder;
    const QStringList faqPages{
        QStringLiteral("glossary"),        QStringLiteral("whatisOrvane"),    QStringLiteral("whatis2FA"),
        QStringLiteral("appFamily"),       QStringLiteral("secretStored"),    QStringLiteral("isKeychainSafe"),
        QStringLiteral("faqTheKeychains"), QStringLiteral("faqConfigiCloud"), QStringLiteral("enableiCloud"),
        QStringLiteral("howtoBackup"),     QStringLiteral("bestPractice")};
    for (const QString& name : faqPages) {
        SCOPED_TRACE(name.toStdString());
        std::unique_ptr<QWidget> page(InfoPages::build(name, recorder.actions(), nullptr, settings(false)));
        page->resize(600, 500);
        page->show();
        auto* back = page->findChild<QAbstractButton*>(QStringLiteral("backToFAQ"));
        ASSERT_TRUE(back);
        EXPECT_GT(back->width(), 500) << "the row stretches across the page";
        recorder.events.clear();
        ASSERT_TRUE(userClickAt(back, QPoint(back->width() - 4, back->height() / 2)));
        EXPECT_EQ(recorder.events, QStringList{QStringLiteral("page:faq")});
    }
    std::unique_ptr<QWidget> overview(
        InfoPages::build(QStringLiteral("faq"), recorder.actions(), nullptr, settings(false)));
    EXPECT_FALSE(overview->findChild<QAbstractButton*>(QStringLiteral("backToFAQ")));
}

// Topic rows are reachable from the keyboard as well as the pointer.
TEST(InfoPageFrames, TopicRowsOpenWithTheKeyboard)
{
    Recorder recorder;
    std::unique_ptr<QWidget> overview(
        InfoPages::build(QStringLiteral("faq"), recorder.actions(), nullptr, settings(false)));
    overview->show();
    // Key events reach only an active window, so WAIT_UNTIL polls until activation has taken
    // effect.
    overview->activateWindow();
    WAIT_UNTIL(overview->isActiveWindow());
    auto* row = overview->findChild<InfoButton*>(QStringLiteral("infoTopic_Glossary"));
    ASSERT_TRUE(row);
    // Presses Tab until the row holds focus, at most 30 times, so a row outside the tab chain
    // fails instead of looping forever.
    for (int presses = 0; !hasKeyboard(row) && presses < 30; ++presses)
        ASSERT_TRUE(userKeyIn(overview.get(), Qt::Key_Tab));
    // Space activates the focused button the way a keyboard user would.
    ASSERT_TRUE(userKey(row, Qt::Key_Space)) << "Tab never reaches the row";
    EXPECT_EQ(recorder.events, QStringList{QStringLiteral("page:glossary")});
}

// The FAQ overview scrolls its rows while its bottom row stays, and so does the secrets page with its link row; the
// pages that must not scroll don't.
TEST(InfoPageFrames, ScrollingFollowsThePage)
{
    Recorder recorder;
    // true where the page must put its body in a scroll area named infoPageScroll.
    const std::pair<const char*, bool> rows[] = {{"faq", true},           {"changelog", true},   {"secretStored", true},
                                                 {"bestPractice", false}, {"howtoBackup", true}, {"legal", false},
                                                 {"termsofuse", true},    {"about", false}};
    for (const auto& [name, scrolls] : rows) {
        std::unique_ptr<QWidget> page(
            InfoPages::build(QString::fromUtf8(name), recorder.actions(), nullptr, settings(false)));
        EXPECT_EQ(page->findChild<QScrollArea*>(QStringLiteral("infoPageScroll")) != nullptr, scrolls) << name;
    }
    std::unique_ptr<QWidget> faq(InfoPages::build(QStringLiteral("faq"), recorder.actions(), nullptr, settings(false)));
    auto* scroll = faq->findChild<QScrollArea*>(QStringLiteral("infoPageScroll"));
    ASSERT_TRUE(scroll);
    // The bottom row is on the page but not inside the scroll area, so it stays in view while the
    // rows scroll.
    const QStringList inScroll = shownTexts(scroll);
    EXPECT_FALSE(inScroll.join(u'\n').contains(u"Missing something?"));
    EXPECT_TRUE(shownTexts(faq.get()).join(u'\n').contains(u"Missing something?"));
    std::unique_ptr<QWidget> secrets(
        InfoPages::build(QStringLiteral("secretStored"), recorder.actions(), nullptr, settings(false)));
    auto* secretsScroll = secrets->findChild<QScrollArea*>(QStringLiteral("infoPageScroll"));
    ASSERT_TRUE(secretsScroll);
    EXPECT_FALSE(shownTexts(secretsScroll).join(u'\n').contains(u"More info:"));
    EXPECT_TRUE(shownTexts(secrets.get()).join(u'\n').contains(u"More info:"));
}

// The status is read when the page is built: each row sets it on a fresh Recorder first, and an
// empty status shows as not connected.
TEST(InfoPageFrames, CloudStatusBoxShowsTheStatusOfTheMomentItWasBuilt)
{
    const std::pair<std::optional<CKAccountStatus>, const char*> rows[] = {
        {std::nullopt, "- Not Connected"},
        {CKAccountStatus::available, "- OK"},
        {CKAccountStatus::noAccount, "- No Account"},
    };
    for (const auto& [status, text] : rows) {
        Recorder recorder;
        recorder.status = status;
        std::unique_ptr<QWidget> page(
            InfoPages::build(QStringLiteral("faqConfigiCloud"), recorder.actions(), nullptr, settings(false)));
        auto* box = page->findChild<QWidget*>(QStringLiteral("cloudStatusBox"));
        ASSERT_TRUE(box);
        EXPECT_TRUE(shownTexts(box).contains(QString::fromUtf8(text))) << text;
    }
}

TEST(InfoPageFrames, UnknownPageIsNotBuilt)
{
    Recorder recorder;
    // A name InfoPages does not know gives nullptr instead of an empty page.
    EXPECT_EQ(InfoPages::build(QStringLiteral("tokens"), recorder.actions(), nullptr, settings(false)), nullptr);
}

} // namespace
