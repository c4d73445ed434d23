// Tab through every window of the program as it is assembled, in each page and state a sweep visits: Tab goes round
// the window's whole chain and comes back to where it began, Shift+Tab goes the same way back, the keyboard never
// leaves the window, and every stop shows where the keys go: a ring on screen, or a field's own edge and caret.
#include "app/navigation/SidebarMenu.h"
#include "tests/app/shell/RingOnScreen.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/ScreenStates.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// More stops than any window has: a chain that has not come round by then traps the keyboard.
constexpr int kMostStops = 80;

QString describe(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    QString name = widget->objectName();
    for (const QWidget* w = widget->parentWidget(); name.isEmpty() && w; w = w->parentWidget())
        if (!w->objectName().isEmpty())
            name = QStringLiteral("in ") + w->objectName();
    return QString::fromLatin1(widget->metaObject()->className()) + u' ' + name;
}

// A field shows where typing goes by its own edge and caret, whichever way the focus came.
bool typedInto(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QKeySequenceEdit*>(widget) ||
           (qobject_cast<const QComboBox*>(widget) && static_cast<const QComboBox*>(widget)->isEditable());
}

// The stops `key` reaches from the focus on, until the first comes back, and those of them without a mark; fails when
// the keyboard leaves the window, lands on nothing, or circles without coming back.
::testing::AssertionResult walk(QWidget& window, Qt::Key key, QStringList& stops, QStringList& unmarked)
{
    QList<QWidget*> reached;
    for (int i = 0; i < kMostStops; ++i) {
        const Qt::KeyboardModifiers modifiers = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
        if (auto pressed = userKeyIn(&window, key, modifiers); !pressed)
            return pressed;
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() != &window)
            return ::testing::AssertionFailure()
                   << "stop " << i + 1 << " is " << describe(focus).toStdString() << ", outside the window";
        if (!reached.isEmpty() && focus == reached.first())
            return ::testing::AssertionSuccess();
        if (reached.contains(focus))
            return ::testing::AssertionFailure() << "the chain circles back to " << describe(focus).toStdString()
                                                 << " without reaching " << describe(reached.first()).toStdString();
        reached.append(focus);
        stops.append(describe(focus));
        if (!typedInto(focus) && !ringAround(focus))
            unmarked.append(describe(focus));
    }
    return ::testing::AssertionFailure() << "no way round after " << kMostStops << " stops";
}

void expectTabGoesRound(const QString& screen, QWidget& window)
{
    SCOPED_TRACE(screen.toStdString());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, waitCeilingMs));
    ASSERT_TRUE(window.isActiveWindow());
    QCoreApplication::processEvents();
    bool focusable = false;
    for (const QWidget* widget : window.findChildren<QWidget*>())
        focusable |= widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
    if (!focusable)
        return; // nothing for the keyboard: a note to read

    QStringList forward;
    QStringList unmarked;
    ASSERT_TRUE(walk(window, Qt::Key_Tab, forward, unmarked)) << forward.join(u", ").toStdString();
    EXPECT_TRUE(unmarked.isEmpty()) << "Tab shows no ring on " << unmarked.join(u", ").toStdString() << " of "
                                    << forward.join(u", ").toStdString();
    // From the first stop back: the last, and so on round to the first.
    QStringList backward;
    unmarked.clear();
    ASSERT_TRUE(walk(window, Qt::Key_Backtab, backward, unmarked)) << backward.join(u", ").toStdString();
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward.join(u", ").toStdString(), forward.join(u", ").toStdString()) << "Shift+Tab goes another way";
    EXPECT_TRUE(unmarked.isEmpty()) << "Shift+Tab shows no ring on " << unmarked.join(u", ").toStdString();
}

TEST(TabCycle, GoesRoundEveryPageAndWindowAsItOpens)
{
    RunningApp app({.localTokens = 2});
    WAIT_UNTIL(app.mainWindow() && app.mainWindow()->isVisible());
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
    app.mainWindow()->activateWindow();
    WAIT_UNTIL(app.mainWindow()->isActiveWindow());
    QStringList walked;
    walkEveryScreen(app, [&walked](const QString& screen, QWidget& window) {
        if (&window != QApplication::activeWindow())
            return;
        expectTabGoesRound(screen, window);
        walked.append(screen);
    });
    EXPECT_TRUE(walked.contains(u"About window") && walked.contains(u"drop-down")) << walked.join(u", ").toStdString();
}

class StateTabCycle : public ::testing::TestWithParam<ScreenState>
{
};

TEST_P(StateTabCycle, GoesRoundShowingTheRing)
{
    const QString name = QString::fromLatin1(GetParam().name);
    visitScreenState(GetParam(), [&name](QWidget& window) { expectTabGoesRound(name, window); });
}

INSTANTIATE_TEST_SUITE_P(States, StateTabCycle, ::testing::ValuesIn(screenStates()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
