/*
 * Gives each kit button a default focus ring and lets Return and Enter click it, as Space does.
 */
#include "framework/ui/KitButton.h"

#include "framework/ui/FocusRing.h"

#include <QKeyEvent>

KitButton::KitButton(QWidget* parent) : QAbstractButton(parent)
{
    FocusRing::attach(this, 4);
}

void KitButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
