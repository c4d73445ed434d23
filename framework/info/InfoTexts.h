#pragma once

// The texts of Orvane's information pages and of its About window, as data that the views render.
#include "framework/info/InfoPage.h"
#include "framework/info/InfoSettings.h"

#include <optional>
#include <vector>

namespace InfoTexts {

// Every information page, named by its sidebar case ("faq", "glossary", ...).
std::vector<InfoPage> pages(const InfoSettings& settings);
std::optional<InfoPage> page(const QString& name, const InfoSettings& settings);

// A library or resource Orvane is built on, credited in the About window.
struct Credit
{
    QString component;
    QString url;
    QString licence;
};
std::vector<Credit> credits();

// The About window's paragraph on the standards Orvane implements.
QString standardsParagraph();
// One line on Orvane's own licence.
QString licenceSummary();
// The full text of Orvane's licence, word for word as shipped in LICENSE, with each paragraph on one line: the page
// wraps it to its own width, and the file's line breaks would break it a second time, leaving single words on lines.
QString licenceText();

} // namespace InfoTexts
