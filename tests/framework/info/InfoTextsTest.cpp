/*
 * Checks the help pages that InfoTexts builds from an InfoSettings, rendered either without
 * contact details or with a contact mail and review address. Most tests fetch one page or all
 * pages, walk their blocks and link targets, and match them against tables kept here: the FAQ
 * rows, claims each page must or must not make, and the credited libraries. The link tests run
 * once under each of the two settings, because contact details add or remove blocks. Other tests
 * compare fixed wording: the FAQ titles that alerts quote, the version spellings, the account
 * status words, the changelog and the licence text.
 */
#include "framework/info/InfoTexts.h"

#include "core/common/AppErrors.h"
#include "framework/info/AccountStatusText.h"
#include "framework/info/Changelog.h"
#include "framework/info/VersionTexts.h"
#include "framework/ui/Symbols.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Leaves contactMail and reviewUrl unset, so pages render the variant that says how to reach the
// project instead of offering mail or review buttons.
InfoSettings plainSettings()
{
    InfoSettings s;
    s.version = QStringLiteral("2.4.1");
    s.build = QStringLiteral("77");
    s.dataFolder = QStringLiteral("~/.local/share/orvane");
    s.cloudFolder = QStringLiteral("~/.local/share/orvane/cloud");
    return s;
}

// Builds on plainSettings and adds only the two contact fields;
// ContactButtonsFollowTheBuildSettings expects the mail button to use exactly this address, with
// the subject appended.
InfoSettings withContact()
{
    InfoSettings s = plainSettings();
    s.contactMail = QStringLiteral("feedback@example.org");
    s.reviewUrl = QStringLiteral("https://example.org/orvane/reviews");
    return s;
}

// Reads blocks() rather than body, and keeps only blocks whose opens() holds, so plain text blocks
// contribute no target.
std::vector<InfoTarget> targetsOf(const InfoPage& page)
{
    std::vector<InfoTarget> targets;
    for (const InfoBlock* b : page.blocks())
        if (b->opens())
            targets.push_back(b->target);
    return targets;
}

// Concatenates every page's targets in page order, keeping duplicates, so a link repeated on
// several pages is checked each time.
std::vector<InfoTarget> allTargets(const InfoSettings& settings)
{
    std::vector<InfoTarget> targets;
    for (const InfoPage& page : InfoTexts::pages(settings))
        for (const InfoTarget& t : targetsOf(page))
            targets.push_back(t);
    return targets;
}

// The FAQ overview's rows, in the order they are shown, and the page each opens.
struct FaqRow
{
    const char* title;
    const char* page;
};
// Order matters: entry i must be the i-th topic block of the faq page, and the table's size must
// match the number of topic blocks.
constexpr FaqRow faqRows[] = {
    {"Glossary", "glossary"},
    {"What is Orvane?", "whatisOrvane"},
    {"What is 2FA?", "whatis2FA"},
    {"Device Cloud Configuration", "faqConfigiCloud"},
    {"The Orvane App Family", "appFamily"},
    {"What are the Keychains?", "faqTheKeychains"},
    {"(re-) Enabling Cloud Keychain", "enableiCloud"},
    {"Is the Cloud Keychain Safe to use?", "isKeychainSafe"},
    {"Where are my secrets stored?", "secretStored"},
    {"Best Practices", "bestPractice"},
    {"How to Backup", "howtoBackup"},
};

// The parameter is an index into faqRows, so each row fails on its own with its own name.
class FaqRowTable : public ::testing::TestWithParam<std::size_t>
{
};

TEST_P(FaqRowTable, RowAtItsPlaceOpensItsPage)
{
    const auto faq = InfoTexts::page(QStringLiteral("faq"), plainSettings());
    ASSERT_TRUE(faq);
    std::vector<const InfoBlock*> rows;
    for (const InfoBlock& b : faq->body)
        if (b.kind == InfoBlock::Kind::topic)
            rows.push_back(&b);
    // Guards the indexing below; adding or dropping a topic row without updating faqRows fails
    // every instance here.
    ASSERT_EQ(rows.size(), std::size(faqRows));
    const FaqRow& expected = faqRows[GetParam()];
    const InfoBlock& row = *rows[GetParam()];
    EXPECT_EQ(row.text, QString::fromUtf8(expected.title));
    EXPECT_FALSE(row.detail.isEmpty());
    EXPECT_EQ(row.target, InfoTarget::page(QString::fromUtf8(expected.page)));
    // The page it opens exists and leads back to the overview.
    const auto opened = InfoTexts::page(row.target.value, plainSettings());
    ASSERT_TRUE(opened) << row.target.value.toStdString();
    EXPECT_TRUE(opened->backToFaq);
    EXPECT_EQ(opened->frame, InfoPage::Frame::faq);
}

// Names each instance by position and page, counting from 1; index 0 becomes "1_glossary".
INSTANTIATE_TEST_SUITE_P(FaqOverview, FaqRowTable, ::testing::Range<std::size_t>(0, std::size(faqRows)),
                         [](const auto& info) {
                             QString name = QString::fromUtf8(faqRows[info.param].page);
                             return std::to_string(info.param + 1) + "_" + name.toStdString();
                         });

// An alert that sends the user to the FAQ names the entry as the FAQ lists it, so it can be found there.
TEST(InfoTexts, AlertsNameFaqEntriesByTheirTitles)
{
    const auto faq = InfoTexts::page(QStringLiteral("faq"), plainSettings());
    ASSERT_TRUE(faq);
    QSet<QString> titles;
    for (const InfoBlock& b : faq->body)
        if (b.kind == InfoBlock::Kind::topic)
            titles.insert(b.text);
    // Captures the quoted text after FAQ, so a message naming FAQ "How to Backup" yields How to
    // Backup, which must be one of the topic titles.
    const QRegularExpression named(QStringLiteral("FAQ \"([^\"]+)\""));
    int names = 0;
    // Probes codes 0 to 63 by casting; each text may be absent, and value_or turns that into an
    // empty string with no match.
    for (int code = 0; code < 64; ++code) {
        const auto error = AppErrors(code);
        for (const auto& text : {errorDescription(error), failureReason(error), recoverySuggestion(error)}) {
            for (const QRegularExpressionMatch& match : named.globalMatch(text.value_or(QString()))) {
                ++names;
                EXPECT_TRUE(titles.contains(match.captured(1)))
                    << "alert " << code << " names \"" << match.captured(1).toStdString() << "\"";
            }
        }
    }
    // Keeps the test from passing vacuously if no alert quotes the FAQ, or if the pattern stops
    // matching.
    EXPECT_GT(names, 0);
}

class LinkTargets : public ::testing::TestWithParam<bool>
{
protected:
    // true selects withContact and false selects plainSettings, so each link test covers both sets
    // of blocks.
    InfoSettings settings() const { return GetParam() ? withContact() : plainSettings(); }
};

TEST_P(LinkTargets, EveryPageTargetExists)
{
    QSet<QString> names;
    for (const InfoPage& p : InfoTexts::pages(settings()))
        names.insert(p.name);
    // Only page targets are looked up by name; url targets are checked by the next test.
    for (const InfoTarget& t : allTargets(settings()))
        if (t.kind == InfoTarget::Kind::page) {
            EXPECT_TRUE(names.contains(t.value)) << "dangling link to " << t.value.toStdString();
        }
}

TEST_P(LinkTargets, EveryOutsideAddressIsAValidWebOrMailAddress)
{
    for (const InfoTarget& t : allTargets(settings())) {
        if (t.kind != InfoTarget::Kind::url)
            continue;
        // StrictMode turns malformed input into an invalid URL instead of repairing it, so isValid
        // catches it.
        const QUrl url(t.value, QUrl::StrictMode);
        EXPECT_TRUE(url.isValid()) << t.value.toStdString();
        EXPECT_TRUE(url.scheme() == u"https" || url.scheme() == u"mailto") << t.value.toStdString();
    }
}

// Roots are the pages the sidebar lists; every other page must be reachable from them through links.
TEST_P(LinkTargets, EveryPageIsReachableFromTheSidebarPages)
{
    const std::vector<InfoPage> pages = InfoTexts::pages(settings());
    // The pages listed in the sidebar; any page not reachable from these by links fails below.
    QSet<QString> reached{QStringLiteral("faq"), QStringLiteral("about"), QStringLiteral("changelog"),
                          QStringLiteral("sendFeedback"), QStringLiteral("legal")};
    // Repeats passes until one adds nothing. Each pass follows links only from pages already
    // reached, so a page whose link source comes later in the list is picked up on the next pass.
    // For example, faq links to glossary and glossary links to X: if X's page precedes glossary in
    // the list, X is added in the pass that adds glossary or in the one after.
    for (bool grew = true; grew;) {
        grew = false;
        for (const InfoPage& p : pages) {
            if (!reached.contains(p.name))
                continue;
            for (const InfoTarget& t : targetsOf(p))
                if (t.kind == InfoTarget::Kind::page && !reached.contains(t.value)) {
                    reached.insert(t.value);
                    grew = true;
                }
        }
    }
    for (const InfoPage& p : pages)
        EXPECT_TRUE(reached.contains(p.name)) << p.name.toStdString() << " cannot be reached";
}

INSTANTIATE_TEST_SUITE_P(Contact, LinkTargets, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithContact" : "WithoutContact"; });

// Reuses LinkTargets' bool parameter and settings(), so symbols are checked under both contact
// variants.
class PageSymbols : public LinkTargets
{
};

// Every symbol a page asks for is bundled; an unknown name would draw a crossed box in its place. Bullets and
// numbered rows carry their number, not a symbol, in that field.
TEST_P(PageSymbols, EverySymbolIsBundled)
{
    // A page's own symbol has no exemption: an empty or unknown name fails here.
    for (const InfoPage& page : InfoTexts::pages(settings())) {
        EXPECT_TRUE(Symbols::has(page.symbol)) << page.name.toStdString() << ": " << page.symbol.toStdString();
        for (const InfoBlock* b : page.blocks()) {
            // Empty symbols are skipped, and so are bullets and numbered rows, whose field holds a
            // number.
            if (b->symbol.isEmpty() || b->bullet || b->kind == InfoBlock::Kind::numbered)
                continue;
            EXPECT_TRUE(Symbols::has(b->symbol)) << page.name.toStdString() << ": " << b->symbol.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Contact, PageSymbols, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithContact" : "WithoutContact"; });

// Both keychains' keys live in the desktop's keyring when one answers; a key file is only the fallback.
TEST(InfoTexts, TheKeychainPagesSayWhereTheCloudKeychainsKeyLives)
{
    // Both pages must name the keyring as the home of the Cloud Keychain key, and must not contain
    // either of the two key-file phrases.
    for (const char* name : {"secretStored", "isKeychainSafe"}) {
        const auto page = InfoTexts::page(QString::fromLatin1(name), plainSettings());
        ASSERT_TRUE(page) << name;
        bool keyring = false;
        for (const InfoBlock* b : page->blocks()) {
            // Needs a single block containing both phrases; one block mentioning each separately
            // does not count.
            keyring |= b->text.contains(u"Cloud Keychain") && b->text.contains(u"keyring");
            EXPECT_FALSE(b->text.contains(u"such a file in the cloud account folder")) << name;
            EXPECT_FALSE(b->text.contains(u"for the Cloud Keychain, in a key file")) << name;
        }
        EXPECT_TRUE(keyring) << name;
    }
}

// What a page says must hold for this version: one computer's profiles share an account folder (other computers
// need a server 1.0 lacks), only secrets are sealed, a change travels after the 15 s merge wait.
struct PageClaim
{
    const char* page;
    const char* says;
    const char* neverSays;
};

// One page may have several claims; each row is checked on its own against the joined text.
constexpr PageClaim pageClaims[] = {
    {"about", "does not have", "to your other computers through"},
    {"about", "network share or a file-sync service", "across all of your devices"},
    {"changelog", "6, 7 or 8 digits", "every computer sharing"},
    {"changelog", "Move tokens between", "older installations"},
    {"appFamily", "about 15–20 seconds", "within a few seconds"},
    {"secretStored", "issuer and the account name are not", "keeps no token data anywhere else"},
    {"secretStored", "issuers and account names can be read", "Both are sealed, so only Orvane can read them"},
    {"glossary", "terms, which are important", "terms and are important"},
    {"privacypolicy", "Updated on December", "december"},
    {"termsofuse", "Updated on December", "december"},
};

TEST(InfoTexts, PagesSayWhatThisVersionDoes)
{
    for (const PageClaim& claim : pageClaims) {
        // Labels any failure with the page and the expected phrase, since the loop runs inside a
        // single test.
        SCOPED_TRACE(std::string(claim.page) + ": " + claim.says);
        const auto page = InfoTexts::page(QString::fromLatin1(claim.page), plainSettings());
        ASSERT_TRUE(page);
        QStringList texts{page->title, page->subtitle};
        for (const InfoBlock* b : page->blocks())
            texts << b->text << b->detail << b->caption;
        // Newline-joined title, subtitle, and each block's text, detail and caption; none of the
        // phrases contains a newline, so no match spans two fields.
        const QString all = texts.join(u'\n');
        EXPECT_TRUE(all.contains(QString::fromUtf8(claim.says)));
        EXPECT_FALSE(all.contains(QString::fromUtf8(claim.neverSays)));
    }
}

TEST(InfoTexts, Rfc6238ButtonOpensRfc6238)
{
    const auto page = InfoTexts::page(QStringLiteral("whatisOrvane"), plainSettings());
    ASSERT_TRUE(page);
    int found = 0;
    for (const InfoBlock* b : page->blocks())
        if (b->caption == u"RFC 6238") {
            ++found;
            EXPECT_TRUE(b->target.value.contains(u"6238")) << b->target.value.toStdString();
            EXPECT_FALSE(b->target.value.contains(u"4226"));
        }
    // Exactly one block may carry this caption, and its target must contain 6238 and not 4226.
    EXPECT_EQ(found, 1);
}

// Without a contact address no mail or review button exists and the page says how to reach the project; with one,
// both pages mail to it with the subject "Orvane".
TEST(InfoTexts, ContactButtonsFollowTheBuildSettings)
{
    const QString pages[] = {QStringLiteral("faq"), QStringLiteral("sendFeedback")};
    for (const QString& name : pages) {
        SCOPED_TRACE(name.toStdString());
        // Without contact settings, no block may link to mailto or offer the review caption, and
        // at least one must tell how to reach the project.
        const auto bare = InfoTexts::page(name, plainSettings());
        bool saysHow = false;
        for (const InfoBlock* b : bare->blocks()) {
            EXPECT_FALSE(b->target.value.startsWith(u"mailto:"));
            EXPECT_NE(b->caption, u"Leave a review");
            saysHow = saysHow || b->text.contains(u"reach the project");
        }
        EXPECT_TRUE(saysHow);

        const auto full = InfoTexts::page(name, withContact());
        // With contact settings each page has exactly one mail target, built from withContact's
        // address plus the fixed subject.
        int mails = 0;
        for (const InfoBlock* b : full->blocks())
            if (b->target.value.startsWith(u"mailto:")) {
                ++mails;
                EXPECT_EQ(b->target.value, u"mailto:feedback@example.org?subject=Orvane");
            }
        EXPECT_EQ(mails, 1);
    }
    // Only the feedback page is checked for the review button, whose target is the reviewUrl
    // turned into a url target.
    const auto feedback = InfoTexts::page(QStringLiteral("sendFeedback"), withContact());
    const auto review = std::find_if(feedback->body.begin(), feedback->body.end(),
                                     [](const InfoBlock& b) { return b.caption == u"Leave a review"; });
    ASSERT_NE(review, feedback->body.end());
    EXPECT_EQ(review->target, InfoTarget::url(QStringLiteral("https://example.org/orvane/reviews")));
}

TEST(InfoTexts, VersionAndBuildInTheirThreeSpellings)
{
    const QString v = QStringLiteral("2.4.1");
    const QString b = QStringLiteral("77");
    // The about page spells version and build with colons and puts the build in parentheses; the
    // window uses lower-case build; the logo capitalises it.
    EXPECT_EQ(VersionTexts::aboutPageSubtitle(v, b), u"Version: 2.4.1 Build: (77)");
    EXPECT_EQ(VersionTexts::aboutWindowVersion(v) + u' ' + VersionTexts::aboutWindowBuild(b),
              u"Version 2.4.1 build 77");
    EXPECT_EQ(VersionTexts::logoVersion(v) + u' ' + VersionTexts::logoBuild(b), u"Version 2.4.1 Build 77");
    EXPECT_EQ(InfoTexts::page(QStringLiteral("about"), plainSettings())->subtitle, u"Version: 2.4.1 Build: (77)");
}

TEST(InfoTexts, AccountStatusWords)
{
    // Both temporarilyUnavailable and the out-of-range value 42 must read Unknown; an absent
    // status reads Not Connected.
    const std::pair<std::optional<CKAccountStatus>, const char*> rows[] = {
        {std::nullopt, "Not Connected"},
        {CKAccountStatus::couldNotDetermine, "Error retrieving information"},
        {CKAccountStatus::available, "OK"},
        {CKAccountStatus::restricted, "Restricted (access denied)"},
        {CKAccountStatus::noAccount, "No Account"},
        {CKAccountStatus::temporarilyUnavailable, "Unknown"},
        {static_cast<CKAccountStatus>(42), "Unknown"},
    };
    for (const auto& [status, text] : rows)
        EXPECT_EQ(accountStatusText(status), QString::fromUtf8(text));
}

TEST(InfoTexts, ChangelogStartsNewestAndDrawsEachKindWithItsSymbol)
{
    EXPECT_EQ(loglineSymbol(loglineType::entry), u"minus");
    EXPECT_EQ(loglineSymbol(loglineType::bug), u"ladybug");
    EXPECT_EQ(loglineSymbol(loglineType::feature), u"star");
    EXPECT_EQ(loglineSymbol(loglineType::request), u"staroflife.fill");

    const auto log = InfoTexts::page(QStringLiteral("changelog"), plainSettings());
    ASSERT_TRUE(log);
    QStringList versions;
    // Collects only version headings from the body; one release is expected.
    for (const InfoBlock& b : log->body)
        if (b.kind == InfoBlock::Kind::version)
            versions << b.text;
    // The program's own history: no release older than the first.
    EXPECT_EQ(versions, (QStringList{QStringLiteral("Version 1.0.0")}));
    const auto devices = std::find_if(log->body.begin(), log->body.end(),
                                      [](const InfoBlock& b) { return b.text == u"Orvane in the tray:"; });
    ASSERT_NE(devices, log->body.end());
    // The tray heading has no detail, and the block right after it is indented by 20.
    EXPECT_TRUE(devices->detail.isEmpty());
    EXPECT_EQ((devices + 1)->indent, 20);
}

// The credits are obligations: every library Orvane links, with the licence it really has.
TEST(InfoTexts, CreditsNameTheLinkedLibrariesAndTheirLicences)
{
    // Licences are matched by containment, so "Apache" also accepts a longer licence name, and
    // each credit must link over https.
    const std::pair<const char*, const char*> expected[] = {
        {"Qt", "LGPL"},
        {"OpenSSL", "Apache License 2.0"},
        {"SQLite", "public domain"},
        {"ZXing-cpp", "Apache"},
        {"libzip", "BSD 3-Clause"},
        {"Protocol Buffers", "BSD 3-Clause"},
        {"QtKeychain", "BSD"},
        {"Linux-PAM", "BSD"},
        {"XCB", "MIT"},
        {"Overpass fonts", "Open Font License"},
        {"Adwaita icons", "CC BY-SA 3.0"},
    };
    const auto credits = InfoTexts::credits();
    for (const auto& [component, licence] : expected) {
        const QString name = QString::fromUtf8(component);
        const auto it =
            std::find_if(credits.begin(), credits.end(), [&name](const auto& c) { return c.component == name; });
        ASSERT_NE(it, credits.end()) << component;
        EXPECT_TRUE(it->licence.contains(QString::fromUtf8(licence))) << component;
        EXPECT_TRUE(QUrl(it->url).scheme() == u"https") << component;
    }
}

TEST(InfoTexts, TermsOfUseCarryTheFullLicence)
{
    QFile shipped(QStringLiteral(":/orvane/info/LICENSE"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QString file = QString::fromUtf8(shipped.readAll());
    const QString shown = InfoTexts::licenceText();
    // simplified collapses all whitespace, so the words must match even though the shown text is
    // wrapped differently from the file.
    const auto words = [](const QString& text) { return text.simplified().split(u' '); };
    EXPECT_EQ(words(shown), words(file)) << "word for word";
    EXPECT_TRUE(shown.startsWith(u"GNU GENERAL PUBLIC LICENSE Version 3, 29 June 2007\n\n"));
    // Paragraphs stay apart; inside one, only the page's own wrapping breaks lines.
    EXPECT_EQ(shown.count(QStringLiteral("\n\n")), shown.count(u'\n') / 2);
    EXPECT_TRUE(shown.contains(u"The GNU General Public License is a free, copyleft license for software and other "
                               u"kinds of works.\n\n"));
    const auto terms = InfoTexts::page(QStringLiteral("termsofuse"), plainSettings());
    ASSERT_TRUE(terms);
    // The terms page ends with the licence block, so the full text follows everything else on it.
    EXPECT_EQ(terms->body.back().kind, InfoBlock::Kind::licence);
}

} // namespace
