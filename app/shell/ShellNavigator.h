#pragma once

// What the shell asks of the main window's navigation: pages to go to, each page's key list, and the activation
// hooks. The navigation model implements it; until it is wired, a navigator that goes nowhere stands in.
#include "app/shell/Keycode.h"

#include <QList>
#include <optional>

enum class ShellPage { tokens, inExport, addToken, migrator, loading, faq, welcome };

class ShellNavigator
{
public:
    virtual ~ShellNavigator() = default;

    // `tab`: the tab the page opens on; `redirect`: the page was opened for an import.
    virtual void navigate(ShellPage page, std::optional<int> tab = std::nullopt, bool redirect = false) = 0;
    [[nodiscard]] virtual QList<Keycode> keysOf(ShellPage page) const = 0;
    [[nodiscard]] virtual QList<Keycode> selectedPageKeys() const = 0;
    virtual void appDidBecomeActive() = 0;
    virtual void appDidEnterBackground() = 0;
    // The drop-down shows the list: focus moves to the content column.
    virtual void focusContent() = 0;
    virtual void toggleSidebar() = 0;
    // The token list came back empty: the main window shows the welcome page, unless its page keeps the user's work.
    virtual void tokenListEmptied() = 0;
};

class NoNavigation final : public ShellNavigator
{
public:
    void navigate(ShellPage, std::optional<int>, bool) override {}
    QList<Keycode> keysOf(ShellPage) const override { return {}; }
    QList<Keycode> selectedPageKeys() const override { return {}; }
    void appDidBecomeActive() override {}
    void appDidEnterBackground() override {}
    void focusContent() override {}
    void toggleSidebar() override {}
    void tokenListEmptied() override {}
};
