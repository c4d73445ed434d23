// The desktop switching between light and dark while the program runs: the toolbar's and the sidebar's symbols, the
// "Back to FAQ" caption and the focus ring take the new palette, measured on screenshots after the switch; the
// caption keeps its font.
#include "framework/ui/FocusRing.h"
#include "framework/ui/Palette.h"
#include "tests/app/shell/DesktopPalettes.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/ShotMeasure.h"
#include "tests/app/shell/UserPages.h"
#include "tests/app/shell/UserTabTo.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QAction>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The program's own palette for its light theme; kitDark below is the dark one, and both come from
// Palette::qpalette.
QPalette kitLight()
{
    return Palette::qpalette(Theme::light);
}
QPalette kitDark()
{
    return Palette::qpalette(Theme::dark);
}
// The style's standard palette, Qt's plain look rather than the program's themes.
QPalette plainQt()
{
    return QApplication::style()->standardPalette();
}

// A case is the palette the desktop starts with and the one it switches to. The rows hold
// functions, not palettes, so each palette is built when a case runs, once QApplication and its
// style exist.
struct PaletteSwitch
{
    const char* name;
    ORVANE_ROW_NAME(PaletteSwitch)
    QPalette (*from)();
    QPalette (*to)();
};

const PaletteSwitch kSwitches[] = {
    {"KitLightToKitDark", kitLight, kitDark},
    {"KitDarkToKitLight", kitDark, kitLight},
    {"PlainQtToBreezeDark", plainQt, breezeDarkAsQtReadsIt},
    {"BreezeDarkToPlainQt", breezeDarkAsQtReadsIt, plainQt},
};

class PaletteChange : public ::testing::TestWithParam<PaletteSwitch>
{
protected:
    // The starting palette is set before the program is built, so it starts under it; only the
    // later switch is what the cases measure.
    void SetUp() override
    {
        m_saved = QApplication::palette();
        QApplication::setPalette(GetParam().from());
        m_app = std::make_unique<RunningApp>();
        WAIT_UNTIL(RunningApp::find(QStringLiteral("sidebar")) && m_app->mainWindow()->isActiveWindow());
    }
    void TearDown() override
    {
        // The program goes first, then the saved palette returns, so the next case starts from the
        // palette the process had.
        m_app.reset();
        QApplication::setPalette(m_saved);
    }

    // The desktop's switch, and the program's own touch to it (its secondary text made readable) done.
    void switchPalette()
    {
        const QPalette to = GetParam().to();
        QApplication::setPalette(to);
        // Waiting on the main window's Window colour shows the switch has reached the program. The
        // settled check then waits until placeholder text reaches 4.5:1 against the window, the
        // usual minimum for text.
        WAIT_UNTIL(m_app->mainWindow()->palette().color(QPalette::Window) == to.color(QPalette::Window));
        const auto settled = [] {
            const QPalette now = QApplication::palette();
            return Palette::contrast(now.color(QPalette::PlaceholderText), now.color(QPalette::Window)) >= 4.5;
        };
        WAIT_UNTIL(settled());
    }

    // Returns null when the toolbar or the named action is missing, or when the action's widget is
    // not a QToolButton.
    QToolButton* toolbarButton(const QString& action)
    {
        auto* toolbar = m_app->mainWindow()->findChild<QToolBar*>(QStringLiteral("mainToolbar"));
        auto* entry = m_app->mainWindow()->findChild<QAction*>(action);
        return toolbar && entry ? qobject_cast<QToolButton*>(toolbar->widgetForAction(entry)) : nullptr;
    }

    // Moves a rectangle from `widget`'s coordinates into the main window's, the frame of the
    // grabbed screenshot.
    QRect inWindow(const QWidget* widget, const QRect& area) const
    {
        return {widget->mapTo(m_app->mainWindow(), area.topLeft()), area.size()};
    }

    QPalette m_saved;
    std::unique_ptr<RunningApp> m_app;
};

TEST_P(PaletteChange, SymbolsAndTextsTakeTheNewPalette)
{
    ASSERT_TRUE(userOpenPage(*m_app, sidebarMenuItems::glossary));
    WAIT_UNTIL(RunningApp::find(QStringLiteral("backToFAQ")));
    switchPalette();

    const QImage shot = m_app->mainWindow()->grab().toImage();
    // A symbol is a graphic: 3:1 on what it stands on. Beside a toolbar entry's symbol stands its name.
    for (const char* action : {"toggleSidebarAction", "toolbarNewTokenAction", "toolbarPreferencesAction"}) {
        QToolButton* button = toolbarButton(QString::fromLatin1(action));
        ASSERT_TRUE(button && button->isVisible()) << action;
        // The backdrop is the colour that most covers the whole button. The symbol is measured in
        // a strip from the button's left edge, the icon's width plus two pixels wide and the
        // button's full height, so the name beside it stays out.
        const QRgb backdrop = dominantColour(shot, inWindow(button, button->rect()));
        const QRect symbol(0, 0, button->iconSize().width() + 2, button->height());
        EXPECT_GE(strongestContrast(shot, inWindow(button, symbol), backdrop), 3.0) << action;
    }
    auto* cloud = RunningApp::find<QToolButton>(QStringLiteral("cloudOffSymbol"));
    ASSERT_TRUE(cloud);
    EXPECT_GE(drawnContrast(shot, inWindow(cloud, cloud->rect())), 3.0) << "the sidebar's cloud symbol";

    auto* back = RunningApp::find<QPushButton>(QStringLiteral("backToFAQ"));
    // A caption is text, so it must reach 4.5:1, not the 3:1 asked of a symbol.
    EXPECT_GE(drawnContrast(shot, inWindow(back, back->rect())), 4.5) << "\"Back to FAQ\"";
}

TEST_P(PaletteChange, TheCaptionKeepsItsFont)
{
    ASSERT_TRUE(userOpenPage(*m_app, sidebarMenuItems::glossary));
    QPushButton* back = nullptr;
    WAIT_UNTIL((back = RunningApp::find<QPushButton>(QStringLiteral("backToFAQ"))));
    const QFont before = back->font();
    const QSize caption = back->fontMetrics().size(Qt::TextSingleLine, back->text());

    switchPalette();
    // The caption's point size, its family and its measured width and height must all match what
    // they were before the switch.
    EXPECT_EQ(back->font().pointSizeF(), before.pointSizeF());
    EXPECT_EQ(back->font().family(), before.family());
    EXPECT_EQ(back->fontMetrics().size(Qt::TextSingleLine, back->text()), caption);
}

TEST_P(PaletteChange, TheFocusRingTakesTheNewPalette)
{
    switchPalette();
    auto* cloud = RunningApp::find<QToolButton>(QStringLiteral("cloudOffSymbol"));
    ASSERT_TRUE(cloud);
    // The keyboard brings the focus there: Tab on and Shift+Tab back.
    ASSERT_TRUE(userTabTo(cloud));
    // The focus must arrive by a key for the ring to show. Tab moves it off the control, and
    // Backtab brings it back.
    ASSERT_TRUE(userKey(cloud, Qt::Key_Tab));
    ASSERT_TRUE(userKeyIn(cloud->window(), Qt::Key_Backtab));
    WAIT_UNTIL(cloud->hasFocus() && RunningApp::find(QStringLiteral("focusRing")));

    const QImage shot = m_app->mainWindow()->grab().toImage();
    const QRgb window = m_app->mainWindow()->palette().color(QPalette::Window).rgb();
    // The band is kMargin rows tall, right above the control. For example, a control whose top is
    // at y 100, with a margin of 4, gives rows 96 to 99.
    const int m = FocusRing::kMargin;
    const QRect control = inWindow(cloud, cloud->rect());
    // The ring's band alone, above the control: the symbol inside it has its own measure.
    const QRect band(control.left(), control.top() - m, control.width(), m);
    EXPECT_GE(strongestContrast(shot, band, window), 3.0);
}

// Each case is named after its row's name.
INSTANTIATE_TEST_SUITE_P(Switches, PaletteChange, ::testing::ValuesIn(kSwitches),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
