#pragma once

// Wires the token views into the navigation: the add and edit pages, and the list and countdown bar that the tokens
// page hosts.
class PageRegistry;
struct PageContext;
struct TokenViewServices;

// The token views' services over the shared models a page is given.
[[nodiscard]] TokenViewServices tokenViewServices(const PageContext& context);

void registerTokenPages(PageRegistry& registry);
