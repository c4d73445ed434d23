// Every text of every control reads in each of the control's states, under the kit's light and dark palettes, a
// desktop's dark palette and Qt's plain one: on every screen of the program as main() assembles it, each control as it
// shows (the lit sidebar row, the chosen page and segment, a ticked box), under the pointer, pressed and with the
// keyboard; and the entries of its menus and of a picker's list under the pointer. A text counts in the colour it was
// painted in, against what the screen shows under it: 4.5:1, or 3:1 for large text.
#include "app/shell/DropDownWindow.h"
#include "app/shell/LaunchRequest.h"
#include "core/storage/TokenUIModel.h"
#include "framework/ui/Palette.h"
#include "tests/app/shell/DesktopPalettes.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/ScreenStates.h"
#include "tests/app/shell/ShotMeasure.h"
#include "tests/app/shell/UserPages.h"
#include "tests/support/PaintedTexts.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/UserPick.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/WidgetName.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

// What a text needs: large text (18 pt, or 14 pt bold) 3:1, the rest 4.5:1.
double neededFor(const QFont& font, const QWidget* widget)
{
    qreal points = font.pointSizeF();
    if (points <= 0)
        points = font.pixelSize() * 72.0 / widget->logicalDpiY();
    return points >= 18 || (points >= 14 && font.bold()) ? 3.0 : 4.5;
}

// `top` as it shows laid over `under`.
QColor over(const QColor& top, const QColor& under)
{
    const float a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + under.redF() * (1 - a), top.greenF() * a + under.greenF() * (1 - a),
                            top.blueF() * a + under.blueF() * (1 - a));
}

class LitControls : public ::testing::TestWithParam<PaletteCase>
{
protected:
    void SetUp() override
    {
        m_saved = QApplication::palette();
        QApplication::setPalette(GetParam().make());
        // The export tab offers its choices, unlocked.
        m_app = std::make_unique<RunningApp>(
            RunningApp::Options{.defaults = {{QStringLiteral("protectExport"), false}}, .localTokens = 2});
        WAIT_UNTIL(m_app->mainWindow() && m_app->mainWindow()->isActiveWindow() &&
                   SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
    }
    void TearDown() override
    {
        m_app.reset();
        QApplication::setPalette(m_saved);
    }

    // What `control` shows in its window now, and a hash of it.
    struct Look
    {
        QImage shot;
        std::size_t hash = 0;
    };
    static Look lookOf(QWidget* control)
    {
        QWidget* window = control->window();
        Look look{window->grab(QRect(control->mapTo(window, QPoint()), control->size())).toImage()};
        look.hash = qHashBits(look.shot.constBits(), std::size_t(look.shot.sizeInBytes()));
        return look;
    }

    // Every text `control` and its children paint, as they show now, where they show: each against the colour most of
    // its box shows in the window. A look of the control measured before is not measured again; false when it was.
    bool measure(QWidget* control, const QString& state) { return measure(control, state, lookOf(control)); }
    bool measure(QWidget* control, const QString& state, const Look& look)
    {
        const QRegion visible = control->visibleRegion();
        if (visible.isEmpty() || seenBefore(m_looks, control, look.hash))
            return false;
        const QImage& shot = look.shot;
        const qreal ratio = shot.devicePixelRatio();
        const QList<PaintedText> texts = paintedTexts(control);
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            const PaintedText& text = *it;
            // A line painted again in the same place shows as the later: a style's lit menu title over its first.
            if (std::any_of(it + 1, texts.cend(),
                            [&](const PaintedText& later) { return later.text == text.text && later.box == text.box; }))
                continue;
            const QRect box = text.shown.toAlignedRect() & control->rect();
            // Words scrolled out of view, or cut off by the control's edge, are not on screen to read.
            if (text.text.trimmed().isEmpty() || box.isEmpty() || !(QRegion(box) - visible).isEmpty())
                continue;
            const QRect pixels = QRectF(QPointF(box.topLeft()) * ratio, QSizeF(box.size()) * ratio).toAlignedRect();
            const QColor under = QColor::fromRgb(dominantColour(shot, pixels));
            EXPECT_GE(Palette::contrast(over(text.colour, under), under), neededFor(text.font, control))
                << m_screen.toStdString() << ", " << widgetName(control).toStdString() << " " << state.toStdString()
                << ": \"" << text.text.toStdString() << "\" in " << text.colour.name(QColor::HexArgb).toStdString()
                << " on " << under.name().toStdString();
            ++m_texts;
        }
        return true;
    }

    // Whether `control` was taken down with `look` in `seen` before; it is from now on.
    using Seen = std::vector<std::pair<QPointer<QWidget>, std::size_t>>;
    static bool seenBefore(Seen& seen, QWidget* control, std::size_t look)
    {
        const std::pair<QPointer<QWidget>, std::size_t> entry(control, look);
        if (std::find(seen.cbegin(), seen.cend(), entry) != seen.cend())
            return true;
        seen.push_back(entry);
        return false;
    }

    // The pointer brought to `point` of the active `window`, as a user moves it there.
    static void pointTo(QWidget* window, QPoint point) { QTest::mouseMove(window->windowHandle(), point); }

    // A point of the window away from `control`, where a press that started on it comes to nothing.
    static QPoint awayFrom(const QWidget* control)
    {
        const QWidget* window = control->window();
        const QRect area(control->mapTo(window, QPoint()), control->size());
        const QRect inside = window->rect().adjusted(1, 1, -2, -2);
        for (const QPoint corner : {inside.bottomRight(), inside.bottomLeft(), inside.topRight(), inside.topLeft()})
            if (!area.contains(corner))
                return corner;
        return inside.bottomRight();
    }

    // `control` as it shows, under the pointer, and, a button, pressed: the press then slides off it and is let go
    // there, so it clicks nothing.
    void throughItsStates(QWidget* control)
    {
        const Look shown = lookOf(control);
        m_shown.insert(control, shown.hash);
        if (!measure(control, QStringLiteral("as it shows"), shown))
            return;
        QWidget* window = control->window();
        const QPoint centre = control->mapTo(window, userAimPoint(control));
        pointTo(window, centre);
        EXPECT_TRUE(QTest::qWaitFor([control] { return control->underMouse(); }, waitCeilingMs))
            << widgetName(control).toStdString() << " never had the pointer";
        measure(control, QStringLiteral("under the pointer"));
        auto* button = qobject_cast<QAbstractButton*>(control);
        if (!button)
            return;
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, centre);
        EXPECT_TRUE(button->isDown()) << widgetName(control).toStdString();
        measure(control, QStringLiteral("pressed"));
        const QPoint away = awayFrom(control);
        pointTo(window, away);
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, away);
    }

    // Every control of the active window in its states, those scrolled out of view once scrolled to, a page at a time;
    // then each stop of the window's Tab chain with the keyboard.
    void sweep(QWidget& window)
    {
        m_shown.clear();
        for (QWidget* control : clickableControls(&window))
            throughItsStates(control);
        forEachScrolledPage(window, [this](const QAbstractScrollArea&, const QList<QWidget*>& shown) {
            for (QWidget* control : shown)
                throughItsStates(control);
        });
        QPointer<QWidget> first;
        for (int stop = 0; stop < 100; ++stop) {
            ASSERT_TRUE(userKeyIn(&window, Qt::Key_Tab)) << m_screen.toStdString();
            QWidget* focus = QApplication::focusWidget();
            if (!focus || focus == first)
                break;
            if (!first)
                first = focus;
            // A control that looks as it did on an earlier screen got the keyboard there already.
            if (const auto shown = m_shown.constFind(focus);
                shown != m_shown.cend() && seenBefore(m_focused, focus, *shown))
                continue;
            measure(focus, QStringLiteral("with the keyboard"));
        }
    }

    // Each enabled entry of the open `menu` under the pointer.
    void throughEntries(QMenu* menu)
    {
        ASSERT_NE(menu, nullptr);
        WAIT_UNTIL(menu->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu->windowHandle(), waitCeilingMs));
        for (QAction* entry : menu->actions()) {
            if (entry->isSeparator() || !entry->isEnabled() || !entry->isVisible())
                continue;
            pointTo(menu, menu->actionGeometry(entry).center());
            WAIT_UNTIL(menu->activeAction() == entry);
            measure(menu, QStringLiteral("with \"%1\" under the pointer").arg(entry->text()));
        }
    }

    // The open popup list of `picker`, each row under the pointer.
    void throughRows(QComboBox* picker)
    {
        QAbstractItemView* list = picker->view();
        WAIT_UNTIL(list->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()->windowHandle(), waitCeilingMs));
        for (int row = 0; row < picker->count(); ++row) {
            const QModelIndex index = list->model()->index(row, picker->modelColumn(), list->rootIndex());
            const QRect rect = list->visualRect(index);
            pointTo(list->window(), list->viewport()->mapTo(list->window(), rect.center()));
            WAIT_UNTIL(list->currentIndex() == index);
            measure(list->viewport(), QStringLiteral("with row %1 under the pointer").arg(row));
        }
        ASSERT_TRUE(userKeyIn(list->window(), Qt::Key_Escape));
        WAIT_UNTIL(!list->isVisible());
    }

    QPalette m_saved;
    std::unique_ptr<RunningApp> m_app;
    QString m_screen;
    // Each control and look measured, while the control lives.
    Seen m_looks;
    // The look of each control the sweep of this screen met, and the looks in which controls had the keyboard.
    QHash<QWidget*, std::size_t> m_shown;
    Seen m_focused;
    int m_texts = 0;
};

TEST_P(LitControls, EveryControlsTextsReadInEachStateOnEveryScreen)
{
    QStringList swept;
    walkEveryScreen(*m_app, [this, &swept](const QString& screen, QWidget& window) {
        // The window in front; the others lie partly under it, as on any desktop.
        if (&window != QApplication::activeWindow())
            return;
        m_screen = screen;
        sweep(window);
        swept.append(screen);
    });
    EXPECT_TRUE(swept.contains(u"About window") && swept.contains(u"drop-down")) << swept.join(u", ").toStdString();
    // The sidebar's rows, the pages' buttons, links and topics, the preferences' pages and segments, the drop-down's.
    EXPECT_GE(m_texts, 300);
}

// Beyond the pages as they open: the export tab's choices, the Move Tokens page's list of tokens to tick, the add
// form's advanced settings, and the review of an import, its new tokens and a replacement to tick.
TEST_P(LitControls, TheSecondTabsAndTheImportReviewRead)
{
    const auto sweepMainWindow = [this](const char* screen) {
        m_screen = QString::fromLatin1(screen);
        sweep(*m_app->mainWindow());
    };
    ASSERT_TRUE(userOpenInExportTab(*m_app, 1));
    WAIT_UNTIL(RunningApp::find(QStringLiteral("exportJsonButton")));
    ASSERT_NO_FATAL_FAILURE(sweepMainWindow("the export tab"));

    ASSERT_TRUE(userOpenPage(*m_app, sidebarMenuItems::migrator));
    QTabWidget* tabs = nullptr;
    WAIT_UNTIL((tabs = RunningApp::find<QTabWidget>(QStringLiteral("keychainTabs"))));
    ASSERT_TRUE(userPickTab(tabs, 1));
    WAIT_UNTIL(RunningApp::find(QStringLiteral("tokenToggle")));
    ASSERT_NO_FATAL_FAILURE(sweepMainWindow("Move Tokens' local tab"));

    ASSERT_TRUE(userOpenPage(*m_app, sidebarMenuItems::addToken));
    QWidget* advanced = nullptr;
    WAIT_UNTIL((advanced = RunningApp::find(QStringLiteral("advancedSettingsToggle"))));
    ASSERT_TRUE(userClick(advanced));
    WAIT_UNTIL(RunningApp::find(QStringLiteral("periodPicker")));
    ASSERT_NO_FATAL_FAILURE(sweepMainWindow("the add form with its advanced settings"));

    // Links handed over by the desktop, as a second start hands them on: four new tokens and one stored already.
    QStringList links;
    for (int i = 0; i < 4; ++i)
        links << QStringLiteral("otpauth://totp/Site%1:user?secret=%2").arg(i).arg(RunningApp::secret(i + 10));
    links << QStringLiteral("otpauth://totp/Issuer%200:user0?secret=%1").arg(RunningApp::secret(20));
    m_app->delegate().handleRequest(LaunchRequest{false, links});
    WAIT_UNTIL(RunningApp::find(QStringLiteral("importReviewScroll")) && m_app->mainWindow()->isActiveWindow());
    ASSERT_NO_FATAL_FAILURE(sweepMainWindow("the import review"));
    EXPECT_GE(m_texts, 60);
}

TEST_P(LitControls, MenuAndListEntriesReadUnderThePointer)
{
    QMainWindow* window = m_app->mainWindow();
    m_screen = QStringLiteral("the menu bar");
    QMenuBar* bar = window->menuBar();
    for (QAction* title : bar->actions()) {
        if (!title->menu() || !title->isVisible())
            continue;
        ASSERT_TRUE(userClickAt(bar, bar->actionGeometry(title).center()));
        ASSERT_NO_FATAL_FAILURE(throughEntries(title->menu()));
        measure(bar, QStringLiteral("with \"%1\" open").arg(title->text()));
        ASSERT_TRUE(userKeyIn(title->menu(), Qt::Key_Escape));
        WAIT_UNTIL(!title->menu()->isVisible());
    }

    m_screen = QStringLiteral("a token's menu");
    QWidget* tile = nullptr;
    WAIT_UNTIL((tile = RunningApp::find(QStringLiteral("tokenTile"))));
    ASSERT_TRUE(userClick(tile, Qt::RightButton));
    QMenu* menu = nullptr;
    WAIT_UNTIL((menu = RunningApp::find<QMenu>(QStringLiteral("tokenActionsMenu"))));
    ASSERT_NO_FATAL_FAILURE(throughEntries(menu));
    ASSERT_TRUE(userKeyIn(menu, Qt::Key_Escape));
    WAIT_UNTIL(!RunningApp::find<QMenu>(QStringLiteral("tokenActionsMenu")));

    m_screen = QStringLiteral("the add form's pickers");
    ASSERT_TRUE(userOpenPage(*m_app, sidebarMenuItems::addToken));
    QWidget* advanced = nullptr;
    WAIT_UNTIL((advanced = RunningApp::find(QStringLiteral("advancedSettingsToggle"))));
    ASSERT_TRUE(userClick(advanced));
    for (const char* name : {"periodPicker", "digitsPicker", "algorithmPicker"}) {
        QComboBox* picker = nullptr;
        WAIT_UNTIL((picker = RunningApp::find<QComboBox>(QString::fromLatin1(name))));
        ASSERT_TRUE(scrollIntoView(picker));
        ASSERT_TRUE(userClick(picker));
        ASSERT_NO_FATAL_FAILURE(throughRows(picker));
    }

    m_screen = QStringLiteral("a token's menu in the drop-down");
    m_app->delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
    DropDownWindow* dropDown = nullptr;
    WAIT_UNTIL((dropDown = m_app->delegate().dropDownWindow()) && dropDown->isActiveWindow());
    WAIT_UNTIL((tile = dropDown->findChild<QWidget*>(QStringLiteral("tokenTile"))) && tile->isVisible());
    ASSERT_TRUE(userClick(tile, Qt::RightButton));
    WAIT_UNTIL((menu = RunningApp::find<QMenu>(QStringLiteral("tokenActionsMenu"))));
    ASSERT_NO_FATAL_FAILURE(throughEntries(menu));
    ASSERT_TRUE(userKeyIn(menu, Qt::Key_Escape));
    WAIT_UNTIL(!RunningApp::find<QMenu>(QStringLiteral("tokenActionsMenu")));
    EXPECT_GE(m_texts, 20);
}

INSTANTIATE_TEST_SUITE_P(Palettes, LitControls, ::testing::ValuesIn(kLookPalettes),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
