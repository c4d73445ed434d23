#pragma once

// Wires the information pages into the main window's page registry, each under its sidebar case.
#include "app/navigation/SidebarMenuItems.h"

#include <QString>
#include <optional>

class PageRegistry;
struct PageContext;
struct InfoActions;

void registerInfoPages(PageRegistry& registry);

namespace InfoPageCatalogue {

// The sidebar case of an information page's name ("faq" -> faq), and back.
std::optional<sidebarMenuItems> pageFor(const QString& name);
QString nameOf(sidebarMenuItems page);
// What the pages do, over the shared models of `context`.
InfoActions actions(const PageContext& context);

} // namespace InfoPageCatalogue
