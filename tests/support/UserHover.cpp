#include "tests/support/UserHover.h"

#include "tests/support/WaitCeiling.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QWidget>
#include <QWindow>

QString userTooltip(QWidget* widget)
{
    QToolTip::hideText();
    // A tip fades out: the next one is only told apart once the last is gone.
    static_cast<void>(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, waitCeilingMs));
    QWidget* window = widget->window();
    // A window the screen has not shown yet takes no pointer.
    if (!QTest::qWaitForWindowExposed(window->windowHandle(), waitCeilingMs))
        return {};
    // In from the window's corner: the pointer's first move into a window only enters it.
    QTest::mouseMove(window->windowHandle(), QPoint(1, 1));
    const QPoint rest = widget->mapTo(window, widget->rect().center());
    QTest::mouseMove(window->windowHandle(), rest);
    // As the application does when the pointer rests: to what lies there, which passes it to its parents unless it
    // shows a tip.
    QWidget* under = window->childAt(rest);
    if (!under)
        under = window;
    QHelpEvent rested(QEvent::ToolTip, under->mapFrom(window, rest), window->mapToGlobal(rest));
    QApplication::sendEvent(under, &rested);
    const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return text;
}
