#pragma once

// One keychain's tab of the migration page: header, selection bar, the token list, and the button that moves the
// ticked tokens to the other keychain.
#include "app/migration/keychains.h"

#include <QWidget>

class MigrationPageController;
class StandardButton;

class MigratorKeychainTab : public QWidget
{
    Q_OBJECT

public:
    MigratorKeychainTab(MigrationPageController& controller, keychains chain, QWidget* parent = nullptr);

private:
    void showMoveButton();

    MigrationPageController& m_controller;
    keychains m_chain;
    StandardButton* m_move = nullptr;
};
