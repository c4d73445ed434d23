#pragma once

// Keyboard shortcuts as users of this desktop read them: "Ctrl", "Alt", "Shift", joined with "+".
//
//     label->setText(tr("Press %1 to copy").arg(shortcutCaption(QKeySequence(Qt::CTRL | Qt::Key_C))));  // Ctrl+C
//     unicode::shift() + u'+' + unicode::command() + u"+O"_s                                           // Shift+Ctrl+O
#include <QKeySequence>
#include <QString>

// The modifier names, in the platform's own wording (translated by Qt).
struct unicode
{
    [[nodiscard]] static QString command(); // Ctrl
    [[nodiscard]] static QString option();  // Alt
    [[nodiscard]] static QString shift();   // Shift
};

[[nodiscard]] QString shortcutCaption(const QKeySequence& sequence);
