/*
 * Derives the modifier names from Qt's native key-sequence text, so they follow the platform's
 * wording and translation.
 */
#include "framework/ui/KeySigns.h"

namespace {

// The modifier's own name: "Ctrl+A" without the "+A".
QString modifierName(Qt::Modifier modifier)
{
    const QString withKey = QKeySequence(modifier | Qt::Key_A).toString(QKeySequence::NativeText);
    // Drops the trailing "+A": "Ctrl+A" gives "Ctrl".
    return withKey.left(withKey.size() - 2);
}

} // namespace

QString unicode::command()
{
    return modifierName(Qt::CTRL);
}

QString unicode::option()
{
    return modifierName(Qt::ALT);
}

QString unicode::shift()
{
    return modifierName(Qt::SHIFT);
}

QString shortcutCaption(const QKeySequence& sequence)
{
    return sequence.toString(QKeySequence::NativeText);
}
