/*
 * Makes Return and Enter press the dialog's focused push button instead of its default one.
 */
#include "framework/ui/KitDialog.h"

#include <QKeyEvent>
#include <QPushButton>

void KitDialog::keyPressEvent(QKeyEvent* event)
{
    const bool confirm = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad flag is masked off, so the keypad's Enter counts as unmodified.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    if (confirm && modifiers == Qt::NoModifier && focused && focused->isVisible() && focused->isEnabled() &&
        isAncestorOf(focused)) {
        focused->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
