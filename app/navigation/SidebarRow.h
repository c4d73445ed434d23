#pragma once

// One page row of the sidebar: lit while its page (or a page of its group) is shown.
#include "app/navigation/SidebarRowStyle.h"

#include <QAbstractButton>

class SidebarMenu;

class SidebarRow : public QAbstractButton
{
    Q_OBJECT

public:
    SidebarRow(sidebarMenuItems page, SidebarMenu& menu, QWidget* parent = nullptr);

    [[nodiscard]] sidebarMenuItems page() const { return m_page; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void select();

    sidebarMenuItems m_page;
    SidebarMenu& m_menu;
};
