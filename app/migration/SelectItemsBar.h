#pragma once

// The selection bar of one keychain's tab: "Select:" with "none" and "all", and a help symbol whose pop-over says
// what a move to the other keychain does.
#include "app/migration/keychains.h"

#include <QPointer>
#include <QWidget>

class MigrationPageController;
class QToolButton;

class SelectItemsBar : public QWidget
{
    Q_OBJECT

public:
    SelectItemsBar(MigrationPageController& controller, keychains select, QWidget* parent = nullptr);

    // The help pop-over while it is shown.
    [[nodiscard]] QWidget* popover() const { return m_popover; }
    void showPopover();

private:
    keychains m_select;
    QToolButton* m_help = nullptr;
    QPointer<QWidget> m_popover;
};
