/*
 * Holds the chosen start-up sheet in one process-wide instance and announces each real change;
 * dueSheet works out the choice from two flags without touching the instance.
 */
#include "app/navigation/SheetSelector.h"

#include "framework/AssignChanged.h"

SheetSelector::SheetSelector(QObject* parent) : QObject(parent) {}

SheetSelector& SheetSelector::shared()
{
    // Allocated once and never deleted, so it outlives every window.
    static auto* selector = new SheetSelector;
    return *selector;
}

void SheetSelector::setActiveSheet(std::optional<sheetSelection> sheet)
{
    if (assignChanged(m_activeSheet, sheet))
        Q_EMIT activeSheetChanged();
}

void SheetSelector::setShown(bool shown)
{
    if (!shown)
        setActiveSheet(std::nullopt);
}

std::optional<sheetSelection> SheetSelector::dueSheet(bool isFirstRun, bool needsMigration)
{
    if (isFirstRun)
        return sheetSelection::firstrun;
    if (needsMigration)
        return sheetSelection::migration;
    return std::nullopt;
}
