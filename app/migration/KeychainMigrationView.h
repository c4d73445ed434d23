#pragma once

// The page that moves tokens between the cloud and the local keychain: a tab per keychain, the cloud's first.
#include <QWidget>

class KeychainMigrator;
class MacAlert;
class MigrationPageController;
class NativeAlert;
class QTabWidget;
class SidebarMenu;
class TokenUIModel;

class KeychainMigrationView : public QWidget
{
    Q_OBJECT

public:
    // `menu` may be null: the page then opens on the cloud tab and takes no tab requests. `tokens`, the token list,
    // may be null: its changes then do not reach the page.
    KeychainMigrationView(KeychainMigrator& migrator, NativeAlert& alert, MacAlert& modal, SidebarMenu* menu,
                          QWidget* parent = nullptr, TokenUIModel* tokens = nullptr);

    [[nodiscard]] MigrationPageController& controller() const { return *m_controller; }
    [[nodiscard]] QTabWidget& tabs() const { return *m_tabs; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showTabLabels();
    void showTab(int tag);

    MigrationPageController* m_controller;
    QTabWidget* m_tabs;
    bool m_appeared = false;
};
