#pragma once

// Which widget the router builds for each page. A page without a factory shows an empty frame with its title.
//
// To register a page from your own folder:
//   1. write `void registerXPages(PageRegistry& registry)` in your folder, calling
//      `registry.add(sidebarMenuItems::page, [](const PageContext& context, QWidget* parent) { ... });`
//      (the factory returns a new widget owned by `parent`, built fresh for each visit);
//   2. add its call to registerAllPages() in app/navigation/PageCatalogue.cpp.
// Pages are built when entered and destroyed when left, so a page never needs to reset itself.
#include "app/navigation/PageContext.h"
#include "app/navigation/SidebarMenuItems.h"

#include <QHash>
#include <QString>
#include <functional>

class QWidget;

class PageRegistry
{
public:
    using Factory = std::function<QWidget*(const PageContext& context, QWidget* parent)>;

    // Replaces an earlier factory of the same page.
    void add(sidebarMenuItems page, Factory factory);
    [[nodiscard]] bool has(sidebarMenuItems page) const { return m_factories.contains(page); }
    // The page's widget, or the empty frame when no factory is registered.
    [[nodiscard]] QWidget* build(sidebarMenuItems page, const PageContext& context, QWidget* parent) const;

    // Parts that a page hosts but another folder builds, by name: "tokenList" (the token list widget of the tokens
    // page) and "countdownBar" (the main window's countdown bar). Null when none is registered.
    void addPart(const QString& name, Factory factory);
    [[nodiscard]] QWidget* buildPart(const QString& name, const PageContext& context, QWidget* parent) const;

    // Every page this build knows, registered once.
    static const PageRegistry& standard();

private:
    QHash<sidebarMenuItems, Factory> m_factories;
    QHash<QString, Factory> m_parts;
};

// Fills `registry` with the pages of every folder. The one place where a new page factory is wired in.
void registerAllPages(PageRegistry& registry);
