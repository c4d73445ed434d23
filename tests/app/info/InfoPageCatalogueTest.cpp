/*
 * Checks that the catalogue mapping information-page names to sidebar cases agrees with the
 * standard page registry, and that links on built pages move the sidebar model. The first test
 * walks every name from InfoPages::names(). It maps each name to a case and back, and builds the
 * case through the registry into an InfoPageView carrying that name. The second builds the FAQ
 * page over a SidebarMenu whose effects are recorded, clicks topic rows and the glossary's back
 * button, and reads the selected menu after each click.
 */
#include "app/info/InfoPageCatalogue.h"

#include "app/info/InfoPageView.h"
#include "app/info/InfoPages.h"
#include "app/navigation/PageContext.h"
#include "app/navigation/PageRegistry.h"
#include "app/navigation/SidebarMenu.h"
#include "framework/ui/InfoBlocks.h"
#include "tests/support/UserClick.h"
#include "tests/support/WaitCeiling.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Every information page sits under its own sidebar case, and the main window's registry builds it there.
TEST(InfoPageCatalogue, EveryPageIsRegisteredUnderItsSidebarCase)
{
    // The context points at a fresh menu and the same standard registry that builds the pages, and
    // each built page is handed this context.
    const PageRegistry& registry = PageRegistry::standard();
    SidebarMenu menu;
    PageContext context;
    context.menu = &menu;
    context.registry = &registry;
    for (const QString& name : InfoPages::names()) {
        SCOPED_TRACE(name.toStdString());
        // Round trip: the name maps to a case and the case maps back to the same name, so two
        // names sharing one case fail here.
        const auto page = InfoPageCatalogue::pageFor(name);
        ASSERT_TRUE(page);
        EXPECT_EQ(InfoPageCatalogue::nameOf(*page), name);
        ASSERT_TRUE(registry.has(*page));
        // Built with no parent and owned by the unique_ptr, so each page is deleted at the end of
        // its iteration.
        std::unique_ptr<QWidget> built(registry.build(*page, context, nullptr));
        auto* view = qobject_cast<InfoPageView*>(built.get());
        ASSERT_TRUE(view);
        EXPECT_EQ(view->pageName(), name);
    }
    // A name outside the list yields an empty result rather than some default case.
    EXPECT_FALSE(InfoPageCatalogue::pageFor(QStringLiteral("nowhere")));
}

// A click on a link of a registered page moves the main window's navigation model, with the page's own effects.
TEST(InfoPageCatalogue, LinksNavigateTheSidebarModel)
{
    QList<PageKeys> installed;
    QList<bool> countdown;
    // The menu's side effects are replaced by recorders, and nextTurn runs its work at once, so
    // the selection change is visible right after the click without spinning an event loop.
    SidebarMenu::Effects effects;
    effects.installBlockedKeys = [&installed](const PageKeys& keys) { installed << keys; };
    effects.runCountdown = [&countdown](bool run) { countdown << run; };
    effects.nextTurn = [](std::function<void()> work) { work(); };
    SidebarMenu menu(effects);
    PageContext context;
    context.menu = &menu;
    const std::pair<const char*, sidebarMenuItems> rows[] = {
        {"infoTopic_Glossary", sidebarMenuItems::glossary},
        {"infoTopic_HowtoBackup", sidebarMenuItems::howtoBackup},
        {"infoTopic_IstheCloudKeychainSafetouse", sidebarMenuItems::isKeychainSafe},
    };
    for (const auto& [button, page] : rows) {
        // A fresh FAQ page is built for every row, so each click starts from the overview.
        std::unique_ptr<QWidget> faq(PageRegistry::standard().build(sidebarMenuItems::faq, context, nullptr));
        faq->resize(520, 640);
        faq->show();
        // Waits up to waitCeilingMs for the window to be exposed, so the click lands on a drawn
        // widget.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(faq.get(), waitCeilingMs));
        auto* row = faq->findChild<InfoButton*>(QString::fromLatin1(button));
        ASSERT_TRUE(row) << button;
        // Scrolled to, as a user does before clicking.
        if (auto* scroll = faq->findChild<QScrollArea*>())
            scroll->ensureWidgetVisible(row);
        ASSERT_TRUE(userClick(row));
        EXPECT_EQ(menu.selectedMenu(), page) << button;
    }
    // Only the last recorded calls are checked: after the final move to an information page, no
    // keys are blocked and the countdown is stopped.
    ASSERT_FALSE(installed.isEmpty());
    EXPECT_TRUE(installed.back().isEmpty()) << "information pages swallow no keys";
    EXPECT_EQ(countdown.back(), false);

    // The glossary's back button must lead to the FAQ case.
    std::unique_ptr<QWidget> glossary(PageRegistry::standard().build(sidebarMenuItems::glossary, context, nullptr));
    glossary->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(glossary.get(), waitCeilingMs));
    ASSERT_TRUE(userClick(glossary->findChild<QAbstractButton*>(QStringLiteral("backToFAQ"))));
    EXPECT_EQ(menu.selectedMenu(), sidebarMenuItems::faq);
}

} // namespace
