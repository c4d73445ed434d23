#pragma once

// The shell's navigation requests carried out by the main window's navigation model.
#include "app/navigation/PageKey.h"
#include "app/navigation/SidebarMenuItems.h"
#include "app/shell/ShellNavigator.h"

#include <QPointer>
#include <QWidget>

class ImportExportUIModel;
class SidebarMenu;

class SidebarNavigator final : public ShellNavigator
{
public:
    // `review`: the import review that an emptied list leaves in place while it has tokens to import.
    SidebarNavigator(SidebarMenu& menu, const ImportExportUIModel* review) : m_menu(menu), m_review(review) {}

    // The sidebar the toggle shows and hides; the main window's content hands it in when built.
    void setSidebar(QWidget* sidebar) { m_sidebar = sidebar; }

    void navigate(ShellPage page, std::optional<int> tab = std::nullopt, bool redirect = false) override;
    QList<Keycode> keysOf(ShellPage page) const override;
    QList<Keycode> selectedPageKeys() const override;
    void appDidBecomeActive() override;
    void appDidEnterBackground() override;
    void focusContent() override;
    void toggleSidebar() override;
    void tokenListEmptied() override;

    static sidebarMenuItems pageFor(ShellPage page);
    static Keycode keycodeFor(PageKey key);
    static QList<Keycode> keycodesFor(const PageKeys& keys);

private:
    SidebarMenu& m_menu;
    const ImportExportUIModel* m_review;
    QPointer<QWidget> m_sidebar;
};
