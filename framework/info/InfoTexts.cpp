/*
 * Assembles every page group into one list in sidebar order, and finds a page by name by building
 * that whole list and scanning it.
 */
#include "framework/info/InfoTexts.h"

#include "framework/info/InfoTextsInternal.h"

namespace InfoTexts {

std::vector<InfoPage> pages(const InfoSettings& settings)
{
    std::vector<InfoPage> all = aboutPages(settings);
    all.push_back(changelogPage());
    // Each group is taken by value, so its pages can be moved rather than copied.
    for (auto group : {legalPages(), faqPages(settings), keychainPages(settings), backupPages()})
        for (InfoPage& p : group)
            all.push_back(std::move(p));
    return all;
}

std::optional<InfoPage> page(const QString& name, const InfoSettings& settings)
{
    // Every lookup rebuilds all pages; the first page with the name is returned.
    for (InfoPage& p : pages(settings))
        if (p.name == name)
            return std::move(p);
    return std::nullopt;
}

} // namespace InfoTexts
