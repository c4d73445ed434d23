/*
 * Builds the name a failure message gives a widget: its class, its object name, and the text of a
 * button or label. For an unnamed widget it climbs to the nearest named parent.
 */
#include "tests/support/WidgetName.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

// An unnamed QWidget inside QWidget "panel" gives QWidget in QWidget "panel"; the recursion stops
// at the first named widget or at the top.
QString widgetName(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        text += QStringLiteral(" \"%1\"").arg(widget->objectName());
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && !button->text().isEmpty())
        text += QStringLiteral(" [%1]").arg(button->text());
    // Label text is cut to 40 characters, so a long label does not swamp the message.
    if (const auto* label = qobject_cast<const QLabel*>(widget); label && !label->text().isEmpty())
        text += QStringLiteral(" [%1]").arg(label->text().left(40));
    // A widget without a name is found by the nearest named one around it.
    if (widget->objectName().isEmpty() && widget->parentWidget())
        text += QStringLiteral(" in ") + widgetName(widget->parentWidget());
    return text;
}
