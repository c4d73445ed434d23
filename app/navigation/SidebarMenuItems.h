#pragma once

// The pages of the main window and the table behind them: sidebar title and symbol, the heading the page shows as
// the window subtitle, and the keys it swallows. Raw values are stable; 11 and 15 name no page.
#include "app/navigation/PageKey.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <optional>

enum class sidebarMenuItems {
    none = 0,
    loading = 1,
    tokens = 2,
    addToken = 3,
    editToken = 4,
    inExport = 5,
    welcome = 6,
    migrator = 7,
    about = 8,
    sendFeedback = 9,
    changelog = 10,
    legal = 12,
    privacypolicy = 13,
    termsofuse = 14,
    faq = 16,
    glossary = 17,
    whatisOrvane = 18,
    secretStored = 19,
    howtoBackup = 20,
    faqConfigiCloud = 21,
    whatis2FA = 22,
    bestPractice = 23,
    isKeychainSafe = 24,
    appFamily = 25,
    enableiCloud = 26,
    faqTheKeychains = 27,
    test = 28,
};

[[nodiscard]] inline size_t qHash(sidebarMenuItems page, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(page), seed);
}

namespace SidebarMenuItems {

// Every page in raw-value order.
[[nodiscard]] const QList<sidebarMenuItems>& allCases();
[[nodiscard]] int rawValue(sidebarMenuItems page);
// None for a value that names no page.
[[nodiscard]] std::optional<sidebarMenuItems> fromRawValue(int raw);

// Translated texts; empty where the page has none.
[[nodiscard]] QString title(sidebarMenuItems page);
[[nodiscard]] QString heading(sidebarMenuItems page);
// A symbol name of the kit's symbol map; empty for pages without one.
[[nodiscard]] QString icon(sidebarMenuItems page);
[[nodiscard]] PageKeys keys(sidebarMenuItems page);

} // namespace SidebarMenuItems
