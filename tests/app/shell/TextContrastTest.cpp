// Text contrast in the program as it is assembled, measured on screenshots of the main window: under the kit's own
// palettes and under desktop palettes as Qt builds them, with the window active and with another window in front.
#include "app/info/AboutWindow.h"
#include "app/navigation/SidebarRow.h"
#include "app/preferences/PrefsMenuButton.h"
#include "app/preferences/SegmentedPicker.h"
#include "app/shell/AppContext.h"
#include "app/shell/BannerView.h"
#include "app/shell/DropDownWindow.h"
#include "app/shell/NotificationSheet.h"
#include "app/tokens/TokenTile.h"
#include "core/cloud/CKMessage.h"
#include "core/storage/TokenUIModel.h"
#include "framework/ui/AlertDialog.h"
#include "framework/ui/LinkButton.h"
#include "framework/ui/Palette.h"
#include "framework/ui/StandardButton.h"
#include "tests/app/shell/DesktopPalettes.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/ShotMeasure.h"
#include "tests/app/shell/UserPages.h"
#include "tests/app/shell/UserPrefsPages.h"
#include "tests/support/StoppedClock.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/UserPick.h"
#include "tests/support/WaitUntil.h"

#include <QCheckBox>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Each case installs its palette before the program starts, so every widget is built under it. The
// palette that was in place before is put back afterwards, so tests in other suites keep their
// own.
class TextContrast : public ::testing::TestWithParam<PaletteCase>
{
protected:
    void SetUp() override
    {
        // This is saved before anything changes it, or TearDown would restore this case's palette
        // instead.
        m_saved = QApplication::palette();
        QApplication::setPalette(GetParam().make());
        m_app = std::make_unique<RunningApp>(RunningApp::Options{.localTokens = 2});
        // A grab of an inactive window draws with the palette's inactive colours, so each test
        // starts only once the main window is active.
        WAIT_UNTIL(RunningApp::find(QStringLiteral("sidebar")) && m_app->mainWindow()->isActiveWindow());
    }
    void TearDown() override
    {
        // The program goes first, so putting the palette back reaches none of its windows.
        m_app.reset();
        QApplication::setPalette(m_saved);
    }

    // Every text of the sidebar, the toolbar and the page, each at least 4.5:1 on what it stands on; 3:1 for large
    // text (18 pt, or 14 pt bold). Links too, wherever `window` shows some.
    void expectReadable(const char* state, QWidget* window = nullptr, int atLeast = 10)
    {
        if (!window)
            window = m_app->mainWindow();
        // Every text is judged on this one screenshot, so all of them come from the same frame.
        const QImage shot = window->grab().toImage();
        int measured = 0;
        const auto measure = [&](QWidget* widget, const QString& what, const QRect& area) {
            // The area is in the widget's own coordinates and is shifted into the screenshot's. A
            // label at 40,100 in the window with contents from 2,1 is measured from 42,101.
            const QRect inWindow(widget->mapTo(window, area.topLeft()), area.size());
            // The backdrop is the colour most of the area shows, and the ratio is the highest
            // contrast of any pixel against it.
            const double ratio = drawnContrast(shot, inWindow);
            const QFont font = widget->font();
            // 14 pt bold and 18 pt text need 3:1, while 14 pt regular needs 4.5:1. A font set by
            // pixel size reports -1 here and counts as small.
            const bool large = font.pointSizeF() >= 18 || (font.pointSizeF() >= 14 && font.bold());
            EXPECT_GE(ratio, large ? 3.0 : 4.5)
                << state << ": \"" << what.toStdString() << "\" (" << widget->objectName().toStdString() << ", "
                << font.pointSizeF() << (font.bold() ? " pt bold)" : " pt)");
            ++measured;
        };
        // Only widgets shown whole are measured. A partly covered one would be judged on whatever
        // lies over it.
        const auto whole = [](QWidget* widget) {
            return widget->isVisible() && widget->visibleRegion().boundingRect() == widget->rect();
        };
        // A label with only blanks draws nothing; at a contrast of 1 it would fail.
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (!label->text().trimmed().isEmpty() && whole(label))
                measure(label, label->text(), label->contentsRect());
        }
        // Rows are measured over their whole rect, so the row's fill, such as a selection, is the
        // backdrop.
        for (SidebarRow* row : window->findChildren<SidebarRow*>())
            measure(row, row->text(), row->rect());
        // The toolbar's entries show their names beside their symbols.
        for (QToolButton* entry : window->findChildren<QToolButton*>())
            if (!entry->text().isEmpty() && entry->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && whole(entry))
                measure(entry, entry->text(), entry->rect());
        for (LinkTitle* link : window->findChildren<LinkTitle*>())
            if (whole(link))
                measure(link, link->text(), link->rect());
        // This counts every widget measured, across all four kinds.
        EXPECT_GE(measured, atLeast) << state;
    }

    // Replaces the running program by one started with `options`.
    void restart(RunningApp::Options options)
    {
        // The old program is destroyed before the new one is built. `make_unique` on its own would
        // build the new one while the old one still ran.
        m_app.reset();
        m_app = std::make_unique<RunningApp>(std::move(options));
    }

    QPalette m_saved;
    // Owned here so `restart` can swap it in the middle of a test.
    std::unique_ptr<RunningApp> m_app;
};

TEST_P(TextContrast, EveryTextOfTheSidebarToolbarAndFaqPagesReads)
{
    SidebarMenu& menu = SidebarMenu::shared();
    // The navigation pane is made the one in use, so the sidebar draws its active selection.
    menu.setCurrentPage(splitpanePages::navigation);
    ASSERT_TRUE(userOpenPage(*m_app, sidebarMenuItems::faq));
    // The Glossary topic appears once the FAQ page has drawn its list.
    WAIT_UNTIL(RunningApp::find(QStringLiteral("infoTopic_Glossary")));
    expectReadable("FAQ, sidebar in use");

    menu.setCurrentPage(splitpanePages::content);
    expectReadable("FAQ, page in use");

    ASSERT_TRUE(userOpenPage(*m_app, sidebarMenuItems::glossary));
    // The topic disappears when the sub-page replaces the FAQ list.
    WAIT_UNTIL(!RunningApp::find(QStringLiteral("infoTopic_Glossary")));
    expectReadable("a FAQ sub-page");

    // Another window in front: the main window draws with the palette's inactive colours.
    ASSERT_TRUE(userOpenAbout(*m_app));
    // With the About window in front, neither pane of the main window is in use any more.
    WAIT_UNTIL(m_app->delegate().aboutWindow() && m_app->delegate().aboutWindow()->isActiveWindow() &&
               menu.currentPage() == splitpanePages::none);
    expectReadable("another window in front");
}

TEST_P(TextContrast, EveryTextOfTheTokenTilesReads)
{
    WAIT_UNTIL(RunningApp::find<TokenTile>(QStringLiteral("tokenTile")) &&
               RunningApp::find<QLabel>(QStringLiteral("tokenCode")));
    // There are two tiles because the fixture starts with two local tokens.
    WAIT_UNTIL(m_app->mainWindow()->findChildren<TokenTile*>().size() == 2);
    ASSERT_TRUE(userSelectToken(*m_app, m_app->device().tokens().tokenListIds().first()));
    // The theme is read from the window, so the expected colours below follow the palette case.
    const Theme theme = Palette::themeOf(m_app->mainWindow());
    // True once any visible label of that name has its text in exactly that colour.
    const auto shownIn = [this](const QString& name, const QColor& colour) {
        for (QLabel* label : m_app->mainWindow()->findChildren<QLabel*>(name))
            if (label->isVisible() && label->palette().color(QPalette::WindowText) == colour)
                return true;
        return false;
    };
    // The screenshot waits for the selection's label colour, or it could show the tile before it
    // was restyled.
    WAIT_UNTIL(shownIn(QStringLiteral("tokenAccount"), Palette::color(u"token.selected.default.label", theme)));
    expectReadable("tokens, one selected");

    // The code turns to the grace colour for a few seconds of each period: wait for the next such stretch.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return shownIn(QStringLiteral("tokenCode"), Palette::color(u"grace.token", theme)); },
                        30000 + waitCeilingMs));
    expectReadable("tokens, codes in grace");

    ASSERT_TRUE(userOpenAbout(*m_app));
    WAIT_UNTIL(m_app->delegate().aboutWindow() && m_app->delegate().aboutWindow()->isActiveWindow());
    expectReadable("tokens, another window in front");
}

// The export choices turn white on the accent under the pointer: that text reads too.
TEST_P(TextContrast, TheExportChoicesReadUnderThePointer)
{
    restart({.defaults = {{QStringLiteral("protectExport"), false}}, .localTokens = 2});
    // `restart` does not wait the way SetUp does, so the wait is done here.
    WAIT_UNTIL(RunningApp::find(QStringLiteral("sidebar")) && m_app->mainWindow()->isActiveWindow());
    ASSERT_TRUE(userOpenPage(*m_app, sidebarMenuItems::inExport));
    auto* tabs = m_app->mainWindow()->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(userPickTab(tabs, 1));
    // The pointer goes back to where it was, so later tests do not start with a control under it.
    const QPoint before = QCursor::pos();
    for (const QString& name : {QStringLiteral("exportJsonButton"), QStringLiteral("exportZipButton")}) {
        QWidget* choice = nullptr;
        WAIT_UNTIL((choice = RunningApp::find(name)) && choice->isVisible());
        QCursor::setPos(choice->mapToGlobal(choice->rect().center()));
        // The hover look is drawn only once the widget knows the pointer is over it.
        WAIT_UNTIL(choice->underMouse());
        // `qPrintable` points into a temporary, which lasts only until this call returns;
        // `expectReadable` uses it only inside the call.
        expectReadable(qPrintable(name + QStringLiteral(" under the pointer")));
    }
    QCursor::setPos(before);
}

TEST_P(TextContrast, TheSelectedCodeReadsInItsLastSeconds)
{
    // Three seconds before a new 30-second period, for as long as the test looks.
    StoppedClock lastSeconds(1'700'000'007.0);
    // The tray is available so the drop-down can open, and the small-tokens setting gives it
    // compact tiles.
    restart({.defaults = {{QStringLiteral("toolbarSmallTokens"), true}},
             .trayAvailable = true,
             .localTokens = 2,
             .clock = &lastSeconds});
    m_app->delegate().showMainWindow();
    WAIT_UNTIL(m_app->mainWindow() && m_app->mainWindow()->isActiveWindow() &&
               m_app->mainWindow()->findChildren<TokenTile*>().size() == 2);
    ASSERT_TRUE(userSelectToken(*m_app, m_app->device().tokens().tokenListIds().first()));
    const auto redShown = [](QWidget* window, QStringView red) {
        for (QLabel* label : window->findChildren<QLabel*>(QStringLiteral("tokenCode")))
            if (label->isVisible() && label->palette().color(QPalette::WindowText) == Palette::color(red, label))
                return true;
        return false;
    };
    // Both colours must be showing: the selected tile's red and the red of the tile that is not
    // selected.
    WAIT_UNTIL(redShown(m_app->mainWindow(), u"red.token.selected") && redShown(m_app->mainWindow(), u"red.token"));
    expectReadable("last seconds, one selected");

    // The drop-down's compact tiles, the same token selected there.
    m_app->delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
    DropDownWindow* dropDown = m_app->delegate().dropDownWindow();
    ASSERT_NE(dropDown, nullptr);
    WAIT_UNTIL(dropDown->isVisible() && redShown(dropDown, u"red.token.selected"));
    // Only the drop-down is grabbed, so coordinates are mapped to it rather than to the main
    // window.
    const QImage shot = dropDown->grab().toImage();
    // With the names beside them: the compact tile's smaller lines on the selection's blue.
    for (const char* part : {"tokenCode", "tokenIssuer", "tokenAccount"}) {
        for (QLabel* line : dropDown->findChildren<QLabel*>(QString::fromLatin1(part))) {
            if (!line->isVisible() || line->text().isEmpty())
                continue;
            const QRect area(line->mapTo(dropDown, line->contentsRect().topLeft()), line->contentsRect().size());
            const QFont font = line->font();
            const bool large = font.pointSizeF() >= 18 || (font.pointSizeF() >= 14 && font.bold());
            // The message notes a pixel size because the point size shown is then -1.
            EXPECT_GE(drawnContrast(shot, area), large ? 3.0 : 4.5)
                << "compact \"" << line->text().toStdString() << "\" at " << font.pointSizeF() << " pt"
                << (font.bold() ? " bold" : "") << (font.pixelSize() > 0 ? " (pixel size)" : "");
        }
    }
}

TEST_P(TextContrast, TheChosenPreferencesPageAndSegmentsRead)
{
    ASSERT_TRUE(userOpenPreferences(*m_app));
    QWidget* window = nullptr;
    // The view is found first; its top-level window is what gets grabbed and searched.
    WAIT_UNTIL((window = RunningApp::find(QStringLiteral("preferencesView"))) && window->window()->isActiveWindow());
    window = window->window();
    int segments = 0;
    for (PrefsMenuButton* page : window->findChildren<PrefsMenuButton*>()) {
        ASSERT_TRUE(userClick(page));
        WAIT_UNTIL(page->isSelected());
        QCoreApplication::processEvents();
        // A fresh screenshot for each page, taken after the click has been processed.
        const QImage shot = window->grab().toImage();
        const auto contrastOf = [&](QWidget* widget, int inset) {
            // The inset trims the widget's edge. With an inset of 3, an 80×24 segment is measured
            // over 74×18 from 3,3.
            const QRect area = widget->rect().adjusted(inset, inset, -inset, -inset);
            return drawnContrast(shot, QRect(widget->mapTo(window, area.topLeft()), area.size()));
        };
        // The page's label is small text; its symbol, in the same colour, counts no differently.
        EXPECT_GE(contrastOf(page, 1), 4.5) << "chosen page " << page->text().toStdString();
        for (SegmentedPicker* picker : window->findChildren<SegmentedPicker*>()) {
            // `segment` may return null for the current choice, so it is checked before use.
            QPushButton* chosen = picker->segment(picker->current());
            if (!chosen || !chosen->isVisible())
                continue;
            EXPECT_GE(contrastOf(chosen, 3), 4.5) << "chosen segment \"" << chosen->text().toStdString() << "\"";
            ++segments;
        }
        // Preference pages carry few texts, so a single measured text is enough here.
        expectReadable(qPrintable(QStringLiteral("preferences page ") + page->text()), window, 1);
    }
    // The keychain on the cloud page, the digit grouping on the token page.
    EXPECT_GE(segments, 2);
}

TEST_P(TextContrast, TheChangeBannerReads)
{
    // The message is built from fixed values, and its text is made before it is shown.
    CKMessage change(QStringLiteral("B0000000-0000-4000-8000-00000000000B"), QStringLiteral("Desk-Test"),
                     messageTypes::drop, QString(), 1, std::nullopt, Clock::system());
    change.updateNotificationText();
    m_app->app().context().notificationSheet.show(change, 60.0);
    BannerView* banner = nullptr;
    // The banner is measured only once its height has reached the controller's minimum frame
    // height.
    WAIT_UNTIL((banner = RunningApp::find<BannerView>(QStringLiteral("messageBanner"))) &&
               banner->height() == BannerController::minFrameHeight);
    const QImage shot = m_app->mainWindow()->grab().toImage();
    for (const char* part : {"bannerDeviceName", "bannerText"}) {
        auto* line = banner->findChild<QLabel*>(QString::fromLatin1(part));
        ASSERT_NE(line, nullptr);
        const QRect area(line->mapTo(m_app->mainWindow(), line->contentsRect().topLeft()), line->contentsRect().size());
        EXPECT_GE(drawnContrast(shot, area), 4.5) << "\"" << line->text().toStdString() << "\"";
    }
    // The banner is dismissed so it does not stay over the window.
    m_app->app().context().notificationSheet.setShowingMessage(false);
}

// What the forms say of themselves: a note under a field, and the notice of a token deleted while it was edited, which
// stands on a shade of its own.
TEST_P(TextContrast, TheFormsNotesRead)
{
    SidebarMenu& menu = SidebarMenu::shared();
    // The page pane is put in use before the form opens.
    menu.setCurrentPage(splitpanePages::content);
    ASSERT_TRUE(userOpenPage(*m_app, sidebarMenuItems::addToken));
    QLineEdit* issuer = nullptr;
    WAIT_UNTIL((issuer = RunningApp::find<QLineEdit>(QStringLiteral("issuerField"))));
    ASSERT_TRUE(userTypeInField(issuer, QStringLiteral("HP")));
    WAIT_UNTIL(RunningApp::find<QLabel>(QStringLiteral("issuerNote")));
    expectReadable("the add form with a note");

    TokenUIModel& tokens = m_app->device().tokens();
    // The first token is the one edited and then deleted below.
    const QUuid edited = tokens.tokenListIds().first();
    ASSERT_TRUE(userSelectToken(*m_app, edited));
    ASSERT_TRUE(userOpenPage(*m_app, sidebarMenuItems::editToken));
    WAIT_UNTIL(RunningApp::find(QStringLiteral("editTokenPage")));
    tokens.deleteToken(edited); // as a reload after another device's delete leaves the list
    WAIT_UNTIL(RunningApp::find<QLabel>(QStringLiteral("editTokenGoneText")));
    expectReadable("the edit form of a deleted token");
}

TEST_P(TextContrast, TheLockedWindowReads)
{
    restart({.defaults = {{QStringLiteral("protectApp"), true}}, .localTokens = 1});
    WAIT_UNTIL(RunningApp::find(QStringLiteral("lockedIndicator")) && m_app->mainWindow()->isActiveWindow());
    // A locked window shows few texts, so three are enough.
    expectReadable("locked", nullptr, 3);
}

TEST_P(TextContrast, LinksReadOnEveryPageThatHasThem)
{
    // The export tab's how-to link stands on the tab's pane, which a style draws a shade off the window.
    restart({.defaults = {{QStringLiteral("protectExport"), false}}, .localTokens = 2});
    ASSERT_TRUE(userOpenPage(*m_app, sidebarMenuItems::inExport));
    QTabWidget* tabs = nullptr;
    // The tab widget must be visible before a tab can be picked.
    WAIT_UNTIL((tabs = m_app->mainWindow()->findChild<QTabWidget*>()) && tabs->isVisible());
    ASSERT_TRUE(userPickTab(tabs, 1));
    const auto linkShown = [](QWidget* window) {
        for (LinkTitle* link : window->findChildren<LinkTitle*>())
            if (link->isVisible())
                return true;
        return false;
    };
    WAIT_UNTIL(linkShown(m_app->mainWindow()));
    expectReadable("export page");

    ASSERT_TRUE(userOpenAbout(*m_app));
    WAIT_UNTIL(m_app->delegate().aboutWindow() && m_app->delegate().aboutWindow()->isActiveWindow() &&
               linkShown(m_app->delegate().aboutWindow()));
    // The About window has fewer texts than the main window, so one is enough.
    expectReadable("About window", m_app->delegate().aboutWindow(), 1);
}

// The edge of every enabled check box and radio indicator against the window around it.
void expectIndicatorsShow(QWidget* window, const char* state, int atLeast = 1)
{
    const QImage shot = window->grab().toImage();
    int measured = 0;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const bool check = qobject_cast<QCheckBox*>(button);
        if ((!check && !qobject_cast<QRadioButton*>(button)) || !button->isVisible() || !button->isEnabled())
            continue;
        QStyleOptionButton option;
        // The option takes the button's state, so the style reports the indicator rect for that
        // state.
        option.initFrom(button);
        const QRect indicator = button->style()->subElementRect(
            check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, button);
        const QRect area(button->mapTo(window, indicator.topLeft()), indicator.size());
        // The pixel at the button's top-left corner stands for the window around the indicator.
        const QColor around = shot.pixelColor(button->mapTo(window, QPoint(0, 0)));
        // The floor is 1, as in `strongestContrast`: an indicator drawn in the surrounding colour
        // scores 1.
        double best = 1;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                best = std::max(best, Palette::contrast(shot.pixelColor(x, y), around));
        // Indicators are not text, so the bound is 3:1.
        EXPECT_GE(best, 3.0) << state << ": " << button->objectName().toStdString()
                             << (button->isChecked() ? " (on)" : " (off)");
        ++measured;
    }
    EXPECT_GE(measured, atLeast) << state;
}

// A question whose safe answer is the default: the other, destructive, answer is drawn in red on a plain button.
TEST_P(TextContrast, AnAlertsButtonsRead)
{
    AlertContent content;
    content.title = QStringLiteral("“tokens.json” already exists. Do you want to replace it?");
    content.message = QStringLiteral("Replacing it will overwrite its contents.");
    content.buttons = {{QStringLiteral("Cancel"), AlertContent::Role::cancel},
                       {QStringLiteral("Replace"), AlertContent::Role::destructive}};
    AlertDialog alert(content, m_app->mainWindow());
    // Window-modal, so the alert opens as a sheet of the main window.
    alert.setWindowModality(Qt::WindowModal);
    alert.open();
    // The screenshot waits until both buttons exist, or it could show a half-built alert.
    WAIT_UNTIL(alert.isVisible() && alert.findChildren<StandardButton*>().size() == 2);
    const QImage shot = alert.grab().toImage();
    for (StandardButton* button : alert.findChildren<StandardButton*>()) {
        // The text's own band: the button's hairline and rounded corners are not text.
        const QRect text = button->rect().adjusted(6, 4, -6, -4);
        EXPECT_GE(drawnContrast(shot, QRect(button->mapTo(&alert, text.topLeft()), text.size())), 4.5)
            << button->text().toStdString();
    }
    // The dialog lives on the stack, so it is closed before the fixture tears the program down.
    alert.close();
}

TEST_P(TextContrast, UntickedBoxesAndUnchosenRadiosShow)
{
    ASSERT_TRUE(userOpenPreferences(*m_app));
    QWidget* view = nullptr;
    WAIT_UNTIL((view = RunningApp::find(QStringLiteral("preferencesView"))) && view->window()->isActiveWindow());
    for (PrefsMenuButton* page : view->window()->findChildren<PrefsMenuButton*>()) {
        ASSERT_TRUE(userClick(page));
        WAIT_UNTIL(page->isSelected());
        QCoreApplication::processEvents();
        // Pages without a check box or radio have nothing to show.
        bool any = false;
        // Only visible check boxes and radios count, which matches what `expectIndicatorsShow`
        // measures.
        for (QAbstractButton* b : view->window()->findChildren<QAbstractButton*>())
            any = any || ((qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) && b->isVisible());
        if (any)
            expectIndicatorsShow(view->window(), qPrintable(QStringLiteral("preferences page ") + page->text()));
    }

    // The first start's keychain choice: one radio chosen, the other not.
    restart({.defaults = {{QStringLiteral("isFirstRun"), QJsonValue()}}});
    QWidget* sheet = nullptr;
    // The check state must be in place first, so that both a chosen and an unchosen radio are on
    // screen.
    WAIT_UNTIL((sheet = RunningApp::find(QStringLiteral("firstRunSheet"))) &&
               RunningApp::find<QRadioButton>(QStringLiteral("chooseLocal")) &&
               RunningApp::find<QRadioButton>(QStringLiteral("chooseLocal"))->isChecked());
    // Both radios are measured, so the minimum is two.
    expectIndicatorsShow(sheet->window(), "first start", 2);
}

// The desktop switches to a dark colour scheme while Orvane runs.
TEST(TextContrastAfterASwitch, SecondaryTextFollowsTheDesktopIntoDark)
{
    const QPalette saved = QApplication::palette();
    {
        RunningApp app;
        WAIT_UNTIL(RunningApp::find<QLabel>(QStringLiteral("sidebarMore")));
        QApplication::setPalette(breezeDarkAsQtReadsIt());
        // The label must have taken on the dark theme before it is measured.
        WAIT_UNTIL(Palette::themeOf(RunningApp::find<QLabel>(QStringLiteral("sidebarMore"))) == Theme::dark);
        const auto readable = [&app] {
            QWidget* window = app.mainWindow();
            QLabel* more = RunningApp::find<QLabel>(QStringLiteral("sidebarMore"));
            const QImage shot = window->grab().toImage();
            return drawnContrast(shot, QRect(more->mapTo(window, QPoint(0, 0)), more->size())) >= 4.5;
        };
        // This is polled because the repaint after the switch may come later than the theme
        // change.
        WAIT_UNTIL(readable());
    }
    QApplication::setPalette(saved);
}

// Each case is named after its palette, so a failure names the palette it happened under.
INSTANTIATE_TEST_SUITE_P(Palettes, TextContrast, ::testing::ValuesIn(kLookPalettes),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
