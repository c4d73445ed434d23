#include "tests/support/UserClick.h"

#include "tests/support/WaitCeiling.h"
#include "tests/support/WidgetName.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

::testing::AssertionResult reachableAt(const QWidget* control, QPoint local)
{
    if (!control)
        return ::testing::AssertionFailure() << "no control to click";
    // A user aims at the screen as laid out: a layout still pending would move the control as the pointer arrives.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QString name = widgetName(control);
    if (!control->isVisible())
        return ::testing::AssertionFailure() << name.toStdString() << " is not on screen";
    if (!control->isEnabled())
        return ::testing::AssertionFailure() << name.toStdString() << " is disabled";
    if (!control->rect().contains(local))
        return ::testing::AssertionFailure() << name.toStdString() << " does not hold the point";
    if (!control->window()->rect().contains(control->mapTo(control->window(), local)))
        return ::testing::AssertionFailure() << name.toStdString() << " lies outside its window at the point";
    const QPoint global = control->mapToGlobal(local);
    const QWidget* hit = QApplication::widgetAt(global);
    if (hit != control && !control->isAncestorOf(hit)) {
        return ::testing::AssertionFailure()
               << "a click at the centre of " << name.toStdString() << " reaches " << widgetName(hit).toStdString();
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult clickThroughWindow(QWidget* control, QPoint local, Qt::MouseButton button,
                                              Qt::KeyboardModifiers modifiers, bool twice)
{
    // A user aims at the control where it shows, after the layout has followed the last change.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (auto reach = reachableAt(control, local); !reach)
        return reach;
    QWidget* window = control->window();
    QWindow* handle = window->windowHandle();
    const QPointer<QWidget> target(control);
    // A window the screen has not shown yet takes no click: a user sees it first.
    if (!handle || !QTest::qWaitForWindowExposed(handle, waitCeilingMs))
        return ::testing::AssertionFailure() << widgetName(window).toStdString() << " has no window on screen";
    if (!target)
        return ::testing::AssertionFailure() << "the control went away while its window came on screen";
    // In the window's own coordinates, which hold while the screen has yet to report where it placed the window.
    const QPoint inWindow = control->mapTo(window, local);
    // A user's pointer arrives before it presses: the move gives hover and enter their due.
    QTest::mouseMove(handle, inWindow);
    if (twice)
        QTest::mouseDClick(handle, button, modifiers, inWindow);
    else
        QTest::mouseClick(handle, button, modifiers, inWindow);
    return ::testing::AssertionSuccess();
}

// Whether the point of `widget` lies out of view in a scroll area, or in one holding that area: a user scrolls
// before clicking there.
bool scrolledAway(const QWidget* widget, QPoint local)
{
    for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
        if (area && w == area->viewport() && !w->rect().contains(widget->mapTo(w, local)))
            return true;
    }
    return false;
}

// Where a user aims: the middle of the control, or for a check or radio box the middle of its box and label, which
// take the click where the rest of a wide row does not.
QPoint aimPoint(const QWidget* control)
{
    if (!control)
        return {};
    const bool check = qobject_cast<const QCheckBox*>(control);
    if (const auto* box = qobject_cast<const QAbstractButton*>(control);
        box && (check || qobject_cast<const QRadioButton*>(control))) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        option.icon = box->icon();
        option.iconSize = box->iconSize();
        const QRect area = box->style()->subElementRect(
            check ? QStyle::SE_CheckBoxClickRect : QStyle::SE_RadioButtonClickRect, &option, box);
        if (!area.isEmpty())
            return area.intersected(box->rect()).center();
    }
    return control->rect().center();
}

} // namespace

QPoint userAimPoint(const QWidget* control)
{
    return aimPoint(control);
}

::testing::AssertionResult reachableAtCentre(const QWidget* control)
{
    // A tab bar's centres are its tabs'.
    if (const auto* tabs = qobject_cast<const QTabBar*>(control)) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i) || !tabs->isTabEnabled(i))
                continue;
            if (auto reach = reachableAt(control, tabs->tabRect(i).center()); !reach)
                return reach << " (tab \"" << tabs->tabText(i).toStdString() << "\")";
        }
        return ::testing::AssertionSuccess();
    }
    return reachableAt(control, aimPoint(control));
}

::testing::AssertionResult userClick(QWidget* control, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    return clickThroughWindow(control, aimPoint(control), button, modifiers, false);
}

::testing::AssertionResult userClickAt(QWidget* control, QPoint offset, Qt::MouseButton button,
                                       Qt::KeyboardModifiers modifiers)
{
    return clickThroughWindow(control, offset, button, modifiers, false);
}

::testing::AssertionResult userDoubleClick(QWidget* control)
{
    return clickThroughWindow(control, aimPoint(control), Qt::LeftButton, {}, true);
}

QList<QWidget*> clickableControls(QWidget* root)
{
    QList<QWidget*> controls;
    if (!root)
        return controls;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisible() || !widget->isEnabled() || widget->rect().isEmpty() ||
            scrolledAway(widget, aimPoint(widget)))
            continue;
        const bool clickable =
            qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget) ||
            qobject_cast<QAbstractSlider*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
            qobject_cast<QTabBar*>(widget) ||
            (qobject_cast<QLineEdit*>(widget) && !widget->parentWidget()->inherits("QAbstractSpinBox") &&
             !widget->parentWidget()->inherits("QComboBox")) ||
            // Clickable views of the application's own: they show the pointing hand, or take clicks as a tile or a
            // banner does.
            (widget->testAttribute(Qt::WA_SetCursor) && widget->cursor().shape() == Qt::PointingHandCursor) ||
            widget->inherits("TokenTile") || widget->inherits("BannerView") ||
            (qobject_cast<QLabel*>(widget) &&
             (static_cast<QLabel*>(widget)->textInteractionFlags() & Qt::LinksAccessibleByMouse) &&
             static_cast<QLabel*>(widget)->text().contains(QStringLiteral("<a ")));
        if (clickable)
            controls.append(widget);
    }
    return controls;
}

::testing::AssertionResult scrollIntoView(QWidget* control)
{
    if (!control)
        return ::testing::AssertionFailure() << "no control to scroll to";
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget())
        if (auto* pane = qobject_cast<QScrollArea*>(w))
            pane->ensureWidgetVisible(control);
    QRect last;
    int stillFor = 0;
    const bool still = QTest::qWaitFor(
        [&] {
            const QRect now(control->mapToGlobal(QPoint(0, 0)), control->size());
            stillFor = now == last ? stillFor + 1 : 0;
            last = now;
            return stillFor >= 3;
        },
        waitCeilingMs);
    if (!still)
        return ::testing::AssertionFailure() << widgetName(control).toStdString() << " kept moving";
    return ::testing::AssertionSuccess();
}

void forEachScrolledPage(
    QWidget& window, const std::function<void(const QAbstractScrollArea& area, const QList<QWidget*>& shown)>& visit)
{
    for (QAbstractScrollArea* area : window.findChildren<QAbstractScrollArea*>()) {
        QScrollBar* bar = area->verticalScrollBar();
        if (!area->isVisible() || bar->maximum() == bar->minimum())
            continue;
        const int top = bar->value();
        for (bar->setValue(bar->minimum()); bar->value() < bar->maximum();) {
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            QCoreApplication::processEvents();
            visit(*area, clickableControls(area->viewport()));
        }
        bar->setValue(top);
    }
}
