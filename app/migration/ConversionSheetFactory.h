#pragma once

// The conversion sheet as the sidebar presents it when the previous generation's items are due for conversion.
#include "app/navigation/SidebarView.h"

#include <functional>

class Migrator;

// `setNeedsMigration` lowers the application state's offer before the sheet closes.
SidebarView::SheetFactory conversionSheetFactory(Migrator& migrator, std::function<void(bool)> setNeedsMigration);
