#pragma once

// Wires the token views into the navigation: the add and edit pages, and the list and countdown bar that the tokens
// page hosts.
#include <QWidget>

class DropDownTokenList;
class PageRegistry;
struct PageContext;
struct TokenViewServices;

// The token views' services over the shared models a page is given, which must include the save folders.
[[nodiscard]] TokenViewServices tokenViewServices(const PageContext& context);

void registerTokenPages(PageRegistry& registry);

// The drop-down window's token content over the shared models a page is given, with the welcome page while the list
// is empty; null when a shared model is missing.
[[nodiscard]] DropDownTokenList* makeDropDownTokenList(const PageContext& context, QWidget* parent);
