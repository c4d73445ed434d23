/*
 * Describes every page by one row in a fixed table: its title, icon name and heading. Lookups scan
 * the table linearly, and an unknown page falls back to the first row, whose empty texts yield
 * empty strings. Titles and headings are stored as untranslated sources marked for extraction and
 * are translated at each call, so a language change shows on the next lookup. The keys blocked on
 * each page come from a separate switch rather than from the table.
 */
#include "app/navigation/SidebarMenuItems.h"

#include <QCoreApplication>
#include <array>

namespace {

// Text members point at string literals; an empty literal means the page has no such text.
struct PageRow
{
    sidebarMenuItems page;
    const char* title;
    const char* icon;
    const char* heading;
};

// Texts are translation sources; the context is "sidebarMenuItems".
constexpr std::array<PageRow, 27> pageTable{{
    {sidebarMenuItems::none, "", "", ""},
    {sidebarMenuItems::loading, "", "", QT_TRANSLATE_NOOP("sidebarMenuItems", "Initializing Orvane")},
    {sidebarMenuItems::tokens, QT_TRANSLATE_NOOP("sidebarMenuItems", "Tokens"), "timer",
     QT_TRANSLATE_NOOP("sidebarMenuItems", "Manage your Tokens")},
    {sidebarMenuItems::addToken, QT_TRANSLATE_NOOP("sidebarMenuItems", "Add Token"), "plus",
     QT_TRANSLATE_NOOP("sidebarMenuItems", "Add a new Token")},
    {sidebarMenuItems::editToken, QT_TRANSLATE_NOOP("sidebarMenuItems", "Edit Token"), "pencil",
     QT_TRANSLATE_NOOP("sidebarMenuItems", "Edit your Token")},
    {sidebarMenuItems::inExport, QT_TRANSLATE_NOOP("sidebarMenuItems", "Import & Export"), "arrow.left.and.right",
     QT_TRANSLATE_NOOP("sidebarMenuItems", "Import and Export")},
    {sidebarMenuItems::welcome, QT_TRANSLATE_NOOP("sidebarMenuItems", "Welcome"), "hands.clap",
     QT_TRANSLATE_NOOP("sidebarMenuItems", "Welcome to Orvane")},
    {sidebarMenuItems::migrator, QT_TRANSLATE_NOOP("sidebarMenuItems", "Move Tokens"), "arrow.2.squarepath",
     QT_TRANSLATE_NOOP("sidebarMenuItems", "Move Tokens to a Keychain")},
    {sidebarMenuItems::about, QT_TRANSLATE_NOOP("sidebarMenuItems", "About"), "sidebar.left",
     QT_TRANSLATE_NOOP("sidebarMenuItems", "About Orvane")},
    {sidebarMenuItems::sendFeedback, QT_TRANSLATE_NOOP("sidebarMenuItems", "Send Feedback"), "envelope",
     QT_TRANSLATE_NOOP("sidebarMenuItems", "Drop us a Line")},
    {sidebarMenuItems::changelog, QT_TRANSLATE_NOOP("sidebarMenuItems", "Changelog"), "info.circle",
     QT_TRANSLATE_NOOP("sidebarMenuItems", "What's new in this version")},
    {sidebarMenuItems::legal, QT_TRANSLATE_NOOP("sidebarMenuItems", "Legal"), "bookmark",
     QT_TRANSLATE_NOOP("sidebarMenuItems", "Privacy policy and more")},
    {sidebarMenuItems::privacypolicy, QT_TRANSLATE_NOOP("sidebarMenuItems", "Privacy Policy"), "",
     QT_TRANSLATE_NOOP("sidebarMenuItems", "Privacy Policy")},
    {sidebarMenuItems::termsofuse, QT_TRANSLATE_NOOP("sidebarMenuItems", "Terms of Use"), "",
     QT_TRANSLATE_NOOP("sidebarMenuItems", "Terms of Use")},
    {sidebarMenuItems::faq, QT_TRANSLATE_NOOP("sidebarMenuItems", "FAQ"), "person.fill.questionmark",
     QT_TRANSLATE_NOOP("sidebarMenuItems", "Frequently Asked Questions")},
    {sidebarMenuItems::glossary, QT_TRANSLATE_NOOP("sidebarMenuItems", "Glossary"), "books.vertical",
     QT_TRANSLATE_NOOP("sidebarMenuItems", "Terms used in the app")},
    {sidebarMenuItems::whatisOrvane, QT_TRANSLATE_NOOP("sidebarMenuItems", "What is Orvane"), "questionmark.circle",
     QT_TRANSLATE_NOOP("sidebarMenuItems", "What is Orvane exactly?")},
    {sidebarMenuItems::secretStored, QT_TRANSLATE_NOOP("sidebarMenuItems", "Secret Store"), "externaldrive",
     QT_TRANSLATE_NOOP("sidebarMenuItems", "Where are the Secrets Stored?")},
    {sidebarMenuItems::howtoBackup, QT_TRANSLATE_NOOP("sidebarMenuItems", "How to backup"), "clock.arrow.circlepath",
     QT_TRANSLATE_NOOP("sidebarMenuItems", "How to safely backup my tokens")},
    {sidebarMenuItems::faqConfigiCloud, QT_TRANSLATE_NOOP("sidebarMenuItems", "Cloud Configuration"), "gearshape",
     QT_TRANSLATE_NOOP("sidebarMenuItems", "Cloud device configuration")},
    {sidebarMenuItems::whatis2FA, QT_TRANSLATE_NOOP("sidebarMenuItems", "What is 2FA"), "checkmark.shield",
     QT_TRANSLATE_NOOP("sidebarMenuItems", "What is Two-factor Authentication?")},
    {sidebarMenuItems::bestPractice, QT_TRANSLATE_NOOP("sidebarMenuItems", "Best Practices"), "checkmark.circle",
     QT_TRANSLATE_NOOP("sidebarMenuItems", "How to safely use Orvane")},
    {sidebarMenuItems::isKeychainSafe, QT_TRANSLATE_NOOP("sidebarMenuItems", "Keychain"), "lock.icloud",
     QT_TRANSLATE_NOOP("sidebarMenuItems", "Is the Keychain safe to use?")},
    {sidebarMenuItems::appFamily, QT_TRANSLATE_NOOP("sidebarMenuItems", "App Family"), "lock.rectangle.stack",
     QT_TRANSLATE_NOOP("sidebarMenuItems", "The Orvane Application Family")},
    {sidebarMenuItems::enableiCloud, QT_TRANSLATE_NOOP("sidebarMenuItems", "(re-) enabling Cloud"), "icloud.slash",
     QT_TRANSLATE_NOOP("sidebarMenuItems", "(re-) Enabling Cloud")},
    {sidebarMenuItems::faqTheKeychains, QT_TRANSLATE_NOOP("sidebarMenuItems", "Info on Keychains"), "key",
     QT_TRANSLATE_NOOP("sidebarMenuItems", "The effect on your tokens")},
    {sidebarMenuItems::test, QT_TRANSLATE_NOOP("sidebarMenuItems", "Test"), "app",
     QT_TRANSLATE_NOOP("sidebarMenuItems", "Testing happens here")},
}};

// Returns the first row for the page. A page absent from the table gets the row of none, so its
// title, heading and icon all come back empty.
const PageRow& rowOf(sidebarMenuItems page)
{
    for (const PageRow& row : pageTable) {
        if (row.page == page)
            return row;
    }
    return pageTable.front();
}

QString translated(const char* source)
{
    // An empty source is not passed to the translator and gives a null QString; the loading page's
    // title is one example.
    return *source ? QCoreApplication::translate("sidebarMenuItems", source) : QString();
}

} // namespace

namespace SidebarMenuItems {

const QList<sidebarMenuItems>& allCases()
{
    // Built once from the table, so the list follows the order of the table's rows.
    static const QList<sidebarMenuItems> cases = [] {
        QList<sidebarMenuItems> all;
        for (const PageRow& row : pageTable)
            all.append(row.page);
        return all;
    }();
    return cases;
}

int rawValue(sidebarMenuItems page)
{
    // Returns the enum's underlying value as it is; fromRawValue accepts back only values that
    // appear in the table.
    return static_cast<int>(page);
}

std::optional<sidebarMenuItems> fromRawValue(int raw)
{
    // A linear search, so a raw value that matches no listed page gives nullopt rather than an
    // unchecked cast.
    for (const PageRow& row : pageTable) {
        if (rawValue(row.page) == raw)
            return row.page;
    }
    return std::nullopt;
}

QString title(sidebarMenuItems page)
{
    return translated(rowOf(page).title);
}

QString heading(sidebarMenuItems page)
{
    return translated(rowOf(page).heading);
}

QString icon(sidebarMenuItems page)
{
    // Icon names are not translated. They are returned as Latin-1 and are empty for pages without
    // an icon, such as the privacy policy.
    return QString::fromLatin1(rowOf(page).icon);
}

PageKeys keys(sidebarMenuItems page)
{
    // The returned list replaces the key filter's whole list. A page listed here gets exactly
    // these keys, and every other page gets an empty list that clears the previous page's keys.
    switch (page) {
    case sidebarMenuItems::tokens:
        return {PageKey::returnKey, PageKey::escape,     PageKey::upArrow, PageKey::downArrow,
                PageKey::leftArrow, PageKey::rightArrow, PageKey::search,  PageKey::end,
                PageKey::home,      PageKey::pageUp,     PageKey::pageDown};
    // The add and edit pages share one list, which is a subset of the tokens page's keys.
    case sidebarMenuItems::addToken:
    case sidebarMenuItems::editToken:
        return {PageKey::returnKey, PageKey::escape, PageKey::downArrow, PageKey::upArrow};
    // Import and export blocks enter, which no other page lists.
    case sidebarMenuItems::inExport:
        return {PageKey::returnKey, PageKey::enter};
    // Every other page, including none and loading, blocks no keys.
    default:
        return {};
    }
}

} // namespace SidebarMenuItems
