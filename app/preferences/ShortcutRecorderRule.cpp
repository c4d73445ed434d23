/*
 * Decides what a recorded global shortcut becomes, apart from any widget. record keeps only the
 * first chord and refuses a bare key. It then tries the grab, and on failure grabs the old
 * shortcut again and builds a translated message naming both shortcuts.
 */
#include "app/preferences/ShortcutRecorderRule.h"

#include "framework/ui/KeySigns.h"

#include <QCoreApplication>

namespace {

// Uses the "ShortcutRecorder" translation context, so these strings translate together with the
// widget's own.
QString tr(const char* text)
{
    return QCoreApplication::translate("ShortcutRecorder", text);
}

} // namespace

bool ShortcutRecorderRule::hasModifier(const QKeySequence& chord)
{
    if (chord.isEmpty())
        return false;
    const QKeyCombination combination = chord[0];
    const Qt::Key key = combination.key();
    // F1 to F35 count as having a modifier. A plain F5 passes; a plain A or Shift+A fails, because
    // Shift is not among the accepted modifiers.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return true;
    return (combination.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
}

QKeySequence ShortcutRecorderRule::firstChord(const QKeySequence& recorded)
{
    return recorded.isEmpty() ? QKeySequence() : QKeySequence(recorded[0]);
}

ShortcutRecorderRule::Outcome ShortcutRecorderRule::record(const QKeySequence& recorded, const QKeySequence& current,
                                                           const Grab& grab)
{
    const QKeySequence wanted = firstChord(recorded);
    // An empty recording, or the shortcut already in force, keeps `current` and stores nothing.
    if (wanted.isEmpty() || wanted == current)
        return {current, false, {}};
    if (!hasModifier(wanted))
        return {current, false,
                tr("%1 alone would stop that key from working in every program; add Ctrl, Alt or Super.")
                    .arg(shortcutCaption(wanted))};
    // A null grab counts as unsupported, so the new shortcut is kept and stored to wait for a
    // desktop that grabs.
    const GlobalHotkey::Result result = grab ? grab(wanted) : GlobalHotkey::Result::unsupported;
    switch (result) {
    case GlobalHotkey::Result::registered:
    case GlobalHotkey::Result::unsupported:
        return {wanted, true, {}};
    case GlobalHotkey::Result::taken:
    case GlobalHotkey::Result::invalidKey:
        break;
    }
    // The old grab went with the attempt; take it back.
    if (grab && !current.isEmpty())
        grab(current);
    // %1 receives the refused chord's caption and %2 the caption of the shortcut that stays in
    // force.
    const QString problem = result == GlobalHotkey::Result::taken
                                ? tr("%1 is used by another program; the shortcut stays %2.")
                                : tr("%1 cannot be a global shortcut on this keyboard; the shortcut stays %2.");
    return {current, false, problem.arg(shortcutCaption(wanted), shortcutCaption(current))};
}

QString ShortcutRecorderRule::toggleCommandHint()
{
    return tr("This desktop lets no program take a key of its own. Bind the command <b>orvane --toggle</b> to a key "
              "in the desktop's keyboard settings to show and hide the Toolbar Window.");
}
