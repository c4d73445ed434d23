#include "app/migration/MigratorKeychainTab.h"

#include "app/migration/KeychainMigrator.h"
#include "app/migration/MigrationPageController.h"
#include "app/migration/MigrationPageTexts.h"
#include "app/migration/SelectItemsBar.h"
#include "app/migration/TokenSelectToggle.h"
#include "framework/ui/Divider.h"
#include "framework/ui/InfoBlocks.h"
#include "framework/ui/KitScrollArea.h"
#include "framework/ui/StandardButton.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

MigratorKeychainTab::MigratorKeychainTab(MigrationPageController& controller, keychains chain, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_chain(chain)
{
    setObjectName(chain == keychains::cloud ? QStringLiteral("cloudKeychainTab") : QStringLiteral("localKeychainTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(10);
    layout->addWidget(new InfoPageHeader(MigrationPageTexts::headerSymbol(chain),
                                         MigrationPageTexts::headerTitle(chain), QString(), this));
    layout->addWidget(new SelectItemsBar(controller, chain, this));
    layout->addWidget(Divider::sunken(this));

    auto* scroll = new KitScrollArea(Qt::Vertical, this);
    scroll->setObjectName(QStringLiteral("tokenScroll"));
    // The check boxes inside are the stops, and the area scrolls to the one with the keyboard; a stop of its own
    // would show nothing.
    scroll->setFocusPolicy(Qt::NoFocus);
    // The list takes the height the header, the select row and the button row leave, and scrolls in it: asking for
    // its own height would make the window's pane scroll the whole tab, the button row out of sight.
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    scroll->setMinimumHeight(3 * scroll->fontMetrics().lineSpacing());
    scroll->setWidget(new TokenSelectToggle(controller, chain, scroll));
    layout->addWidget(scroll, 1);
    layout->addWidget(Divider::sunken(this));

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    // Made last, as it stands last: the keyboard reaches it after the list.
    m_move = new StandardButton(QString(), /*hasFocus=*/true, this);
    m_move->setObjectName(QStringLiteral("moveButton"));
    bottom->addWidget(m_move);
    layout->addLayout(bottom);

    connect(m_move, &QPushButton::clicked, this, [this] { m_controller.requestMove(m_chain); });
    KeychainMigrator& migrator = controller.migrator();
    connect(&migrator, &KeychainMigrator::listsChanged, this, &MigratorKeychainTab::showMoveButton);
    connect(&migrator, &KeychainMigrator::selectionChanged, this, &MigratorKeychainTab::showMoveButton);
    showMoveButton();
}

void MigratorKeychainTab::showMoveButton()
{
    const int count = m_controller.selectedCount(m_chain);
    m_move->setText(MigrationPageTexts::moveButton(m_chain, count));
    m_move->setAccessibleName(m_move->text());
    m_move->setEnabled(m_controller.moveEnabled(m_chain));
}
