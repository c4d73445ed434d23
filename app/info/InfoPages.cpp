#include "app/info/InfoPages.h"

#include "app/info/InfoPageView.h"
#include "framework/info/InfoTexts.h"

namespace InfoPages {

std::vector<Entry> entries(const InfoActions& actions, const InfoSettings& settings)
{
    std::vector<Entry> all;
    for (const InfoPage& page : InfoTexts::pages(settings)) {
        // Texts are read again at each entry, so the page shows the status and folders of that moment.
        all.push_back({page.name, [name = page.name, actions, settings](QWidget* parent) {
                           return build(name, actions, parent, settings);
                       }});
    }
    return all;
}

QStringList names()
{
    QStringList all;
    for (const InfoPage& page : InfoTexts::pages(InfoSettings{}))
        all << page.name;
    return all;
}

QWidget* build(const QString& name, const InfoActions& actions, QWidget* parent, const InfoSettings& settings)
{
    const std::optional<InfoPage> page = InfoTexts::page(name, settings);
    return page ? new InfoPageView(*page, actions, parent) : nullptr;
}

} // namespace InfoPages
