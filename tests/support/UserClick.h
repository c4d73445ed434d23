#pragma once

// Clicks as a user does: the pointer goes to the control's centre and the press goes to the window, which hands it to
// whatever lies there. A control covered by another widget, hidden or disabled fails the check with what took the
// click, instead of being clicked from the inside as QAbstractButton::click() or QTest::mouseClick(widget) would.
#include <QList>
#include <QPoint>
#include <Qt>
#include <functional>
#include <gtest/gtest.h>

class QAbstractScrollArea;
class QWidget;

// What a click at the control's centre would reach; success names nothing. The centre of a check or radio box is that
// of its box and label, where it takes clicks; a tab bar is checked at each tab's centre.
[[nodiscard]] ::testing::AssertionResult reachableAtCentre(const QWidget* control);

// Where a user aims at the control: its centre, or for a check or radio box the centre of its box and label.
[[nodiscard]] QPoint userAimPoint(const QWidget* control);

// Clicks (or double-clicks) the control at its centre, or at `offset` from its top-left corner, through its window.
[[nodiscard]] ::testing::AssertionResult userClick(QWidget* control, Qt::MouseButton button = Qt::LeftButton,
                                                   Qt::KeyboardModifiers modifiers = {});
[[nodiscard]] ::testing::AssertionResult userClickAt(QWidget* control, QPoint offset,
                                                     Qt::MouseButton button = Qt::LeftButton,
                                                     Qt::KeyboardModifiers modifiers = {});
[[nodiscard]] ::testing::AssertionResult userDoubleClick(QWidget* control);

// Scrolls every scroll area around the control so that it shows, as a user scrolls to a button below the window's
// edge, and waits until it stays put: the page's layout may still move it a turn later, and a click aims where it
// stands. Fails when it keeps moving past the wait ceiling.
[[nodiscard]] ::testing::AssertionResult scrollIntoView(QWidget* control);

// Every visible, enabled control a user can click under `root` (buttons, links, segments, tab bars, check and radio
// boxes, combo boxes, sliders, fields, and the views that take clicks: tiles, banners, anything showing the pointing
// hand); what a sweep checks with reachableAtCentre. One whose centre is scrolled out of view is left out: a user
// scrolls to it first.
QList<QWidget*> clickableControls(QWidget* root);

// Pages each visible scroll area of `window` to its end, as a click in its bar's track moves it, and hands `visit`
// the controls each page shows; every bar goes back where it was.
void forEachScrolledPage(
    QWidget& window, const std::function<void(const QAbstractScrollArea& area, const QList<QWidget*>& shown)>& visit);
