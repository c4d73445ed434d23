#pragma once

// The token list of one keychain: its duplicates struck through with a delete symbol each, then a check box per
// token that is not a duplicate, bound to the keychain's selection.
#include "app/migration/keychains.h"

#include <QWidget>

class MigrationPageController;
class ElidedCheckBox;
class QVBoxLayout;

class TokenSelectToggle : public QWidget
{
    Q_OBJECT

public:
    TokenSelectToggle(MigrationPageController& controller, keychains chain, QWidget* parent = nullptr);

private:
    void rebuild();
    void showSelection();
    QWidget* duplicatesBlock();

    MigrationPageController& m_controller;
    keychains m_chain;
    QVBoxLayout* m_layout;
    QList<ElidedCheckBox*> m_boxes;
};
