#pragma once

// What recording a new global shortcut does: grab it at once; keep it only when the grab took (or when this desktop
// has no grabs at all, so it waits for one), and otherwise grab the old one again and say why.
#include "platform/hotkey/GlobalHotkey.h"

#include <QKeySequence>
#include <QString>
#include <functional>

namespace ShortcutRecorderRule {

struct Outcome
{
    QKeySequence shortcut; // in force afterwards
    bool store = false;    // `shortcut` is new and goes into the defaults
    QString problem;       // empty when all went well
};

using Grab = std::function<GlobalHotkey::Result(const QKeySequence&)>;

// Only the first chord counts; an empty recording changes nothing.
// A global grab of a bare key would take it from every program; function keys are the exception.
[[nodiscard]] bool hasModifier(const QKeySequence& chord);
[[nodiscard]] QKeySequence firstChord(const QKeySequence& recorded);
[[nodiscard]] Outcome record(const QKeySequence& recorded, const QKeySequence& current, const Grab& grab);
// The line shown where no program can grab keys.
[[nodiscard]] QString toggleCommandHint();

} // namespace ShortcutRecorderRule
