#include "tests/support/UserClick.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

QString describe(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        text += QStringLiteral(" \"%1\"").arg(widget->objectName());
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && !button->text().isEmpty())
        text += QStringLiteral(" [%1]").arg(button->text());
    return text;
}

::testing::AssertionResult reachableAt(const QWidget* control, QPoint local)
{
    if (!control)
        return ::testing::AssertionFailure() << "no control to click";
    const QString name = describe(control);
    if (!control->isVisible())
        return ::testing::AssertionFailure() << name.toStdString() << " is not on screen";
    if (!control->isEnabled())
        return ::testing::AssertionFailure() << name.toStdString() << " is disabled";
    if (!control->rect().contains(local))
        return ::testing::AssertionFailure() << name.toStdString() << " does not hold the point";
    const QPoint global = control->mapToGlobal(local);
    const QWidget* hit = QApplication::widgetAt(global);
    if (hit != control && !control->isAncestorOf(hit)) {
        return ::testing::AssertionFailure()
               << "a click at the centre of " << name.toStdString() << " reaches " << describe(hit).toStdString();
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult clickThroughWindow(QWidget* control, QPoint local, Qt::MouseButton button,
                                              Qt::KeyboardModifiers modifiers, bool twice)
{
    if (auto reach = reachableAt(control, local); !reach)
        return reach;
    QWidget* window = control->window();
    QWindow* handle = window->windowHandle();
    if (!handle)
        return ::testing::AssertionFailure() << describe(window).toStdString() << " has no window on screen";
    const QPoint inWindow = handle->mapFromGlobal(control->mapToGlobal(local));
    // A user's pointer arrives before it presses: the move gives hover and enter their due.
    QTest::mouseMove(handle, inWindow);
    if (twice)
        QTest::mouseDClick(handle, button, modifiers, inWindow);
    else
        QTest::mouseClick(handle, button, modifiers, inWindow);
    return ::testing::AssertionSuccess();
}

} // namespace

::testing::AssertionResult reachableAtCentre(const QWidget* control)
{
    return reachableAt(control, control ? control->rect().center() : QPoint());
}

::testing::AssertionResult userClick(QWidget* control, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    return clickThroughWindow(control, control ? control->rect().center() : QPoint(), button, modifiers, false);
}

::testing::AssertionResult userClickAt(QWidget* control, QPoint offset, Qt::MouseButton button,
                                       Qt::KeyboardModifiers modifiers)
{
    return clickThroughWindow(control, offset, button, modifiers, false);
}

::testing::AssertionResult userDoubleClick(QWidget* control)
{
    return clickThroughWindow(control, control ? control->rect().center() : QPoint(), Qt::LeftButton, {}, true);
}

QList<QWidget*> clickableControls(QWidget* root)
{
    QList<QWidget*> controls;
    if (!root)
        return controls;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisible() || !widget->isEnabled() || widget->rect().isEmpty())
            continue;
        const bool clickable =
            qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget) ||
            qobject_cast<QAbstractSlider*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
            qobject_cast<QTabBar*>(widget) ||
            (qobject_cast<QLineEdit*>(widget) && !widget->parentWidget()->inherits("QAbstractSpinBox") &&
             !widget->parentWidget()->inherits("QComboBox")) ||
            (qobject_cast<QLabel*>(widget) &&
             (static_cast<QLabel*>(widget)->textInteractionFlags() & Qt::LinksAccessibleByMouse) &&
             static_cast<QLabel*>(widget)->text().contains(QStringLiteral("<a ")));
        if (clickable)
            controls.append(widget);
    }
    return controls;
}
