/*
 * Builds the Energy Saving page from four PrefsCheckbox rows in two groups. Each checkbox stores
 * its own preference key and follows changes to it. The two progress-bar labels also show the
 * shortcut of the menu command that toggles the same setting.
 */
#include "app/preferences/PrefsEnergyView.h"

#include "app/preferences/PrefsCheckbox.h"
#include "app/preferences/PrefsGroup.h"
#include "app/shell/CommandTable.h"
#include "framework/preferences/PreferenceKey.h"
#include "framework/ui/KeySigns.h"

namespace {

// The menu command that toggles the same setting, so the label names the keys that really work.
QString withShortcut(const QString& label, CommandTable::Command command)
{
    // For example, "Show Progress in main window." becomes "Show Progress in main window. (X)",
    // where X is the caption that shortcutCaption builds from the command table entry's shortcut.
    return QStringLiteral("%1 (%2)").arg(label, shortcutCaption(CommandTable::entry(command).shortcut));
}

} // namespace

PrefsEnergyView::PrefsEnergyView(PreferencesUIModel& prefs, QWidget* parent) : PrefsContent(parent)
{
    setObjectName(QStringLiteral("prefsEnergyView"));

    PrefsGroup* progress = addGroup(tr("Token Progressbar"));
    progress->addRow(new PrefsCheckbox(
        prefs, PreferenceKey::useProgressAnimation, tr("Use animated Progressbar"),
        tr("Animations are CPU intensive and therefore cost energy / battery life. Disable animation for energy "
           "conservation or when it interferes with other operations.")));
    // An empty explanation means the checkbox adds no explanation row.
    progress->addRow(new PrefsCheckbox(
        prefs, PreferenceKey::enableProgressbar,
        withShortcut(tr("Show Progress in main window."), CommandTable::Command::toggleMainProgress), {}));
    progress->addRow(new PrefsCheckbox(
        prefs, PreferenceKey::enableToolProgressbar,
        withShortcut(tr("Show Progress in Toolbar App."), CommandTable::Command::toggleToolbarProgress), {}));

    PrefsGroup* inactive = addGroup(tr("Inactive Mode"));
    inactive->addRow(new PrefsCheckbox(
        prefs, PreferenceKey::appToBackgroundSleep, tr("Sleep when loses focus"),
        tr("Stops all timers and progress when Orvane is inactive (loses focus). This reduces energy consumption, "
           "but needs a second to resync when Orvane gains focus again")));

    // The 40-pixel gap goes in above the page's trailing stretch, like every row added through
    // PrefsContent.
    addFiller(40);
}
