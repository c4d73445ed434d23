/*
 * Maps sidebar items and part names to factories. build() returns a widget in every case, falling
 * back to EmptyPage when no factory is registered, the factory is empty or it returns null.
 * buildPart() returns null in those same cases.
 */
#include "app/navigation/PageRegistry.h"

#include "app/navigation/EmptyPage.h"

void PageRegistry::add(sidebarMenuItems page, Factory factory)
{
    m_factories.insert(page, std::move(factory));
}

QWidget* PageRegistry::build(sidebarMenuItems page, const PageContext& context, QWidget* parent) const
{
    const auto it = m_factories.constFind(page);
    // An empty std::function stored under the page counts as no factory.
    if (it != m_factories.constEnd() && *it) {
        if (QWidget* widget = (*it)(context, parent))
            return widget;
    }
    return new EmptyPage(page, parent);
}

void PageRegistry::addPart(const QString& name, Factory factory)
{
    m_parts.insert(name, std::move(factory));
}

QWidget* PageRegistry::buildPart(const QString& name, const PageContext& context, QWidget* parent) const
{
    const auto it = m_parts.constFind(name);
    return it != m_parts.constEnd() && *it ? (*it)(context, parent) : nullptr;
}

const PageRegistry& PageRegistry::standard()
{
    // Filled on the first call only; a function-local static is initialised once, even when first
    // reached from several threads.
    static const PageRegistry registry = [] {
        PageRegistry all;
        registerAllPages(all);
        return all;
    }();
    return registry;
}
