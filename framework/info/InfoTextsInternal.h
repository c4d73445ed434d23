#pragma once

// The page groups InfoTexts assembles; each lives in its own file.
#include "framework/info/InfoPage.h"
#include "framework/info/InfoSettings.h"

#include <vector>

namespace InfoTexts {

std::vector<InfoPage> faqPages(const InfoSettings& settings);
std::vector<InfoPage> keychainPages(const InfoSettings& settings);
std::vector<InfoPage> backupPages();
std::vector<InfoPage> aboutPages(const InfoSettings& settings);
InfoPage changelogPage();
std::vector<InfoPage> legalPages();

// The sentence that stands in for a mail button while the build names no contact address.
QString noContactText();

} // namespace InfoTexts
