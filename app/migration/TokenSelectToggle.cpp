/*
 * Shows one keychain's token list, taken from the migrator's side for that keychain. The list is
 * rebuilt whenever the migrator's lists change. A selection change for this keychain only re-ticks
 * the boxes already there. Each check box carries its token id as a property and writes its
 * toggles to the migrator. showSelection ticks the boxes from the migrator with their signals
 * blocked, so showing a selection never writes it back. Each duplicate gets a struck-through row
 * whose button asks the controller to delete that token.
 */
#include "app/migration/TokenSelectToggle.h"

#include "app/migration/KeychainMigrator.h"
#include "app/migration/MigrationPageController.h"
#include "app/migration/MigrationPageTexts.h"
#include "app/migration/RoundedPanel.h"
#include "core/token/TokenName.h"
#include "framework/ui/Divider.h"
#include "framework/ui/ElidedCheckBox.h"
#include "framework/ui/ElidedLabel.h"
#include "framework/ui/FocusRing.h"
#include "framework/ui/Palette.h"
#include "framework/ui/PaletteFollower.h"
#include "framework/ui/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

TokenSelectToggle::TokenSelectToggle(MigrationPageController& controller, keychains chain, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_chain(chain), m_layout(new QVBoxLayout(this))
{
    setObjectName(chain == keychains::cloud ? QStringLiteral("cloudTokenList") : QStringLiteral("localTokenList"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    KeychainMigrator& migrator = controller.migrator();
    connect(&migrator, &KeychainMigrator::listsChanged, this, &TokenSelectToggle::rebuild);
    // selectionChanged names the keychain that changed; a change of the other tab's keychain
    // leaves this list alone.
    connect(&migrator, &KeychainMigrator::selectionChanged, this, [this](keychains changed) {
        if (changed == m_chain)
            showSelection();
    });
    rebuild();
}

void TokenSelectToggle::rebuild()
{
    // takeAt(0) is repeated until it returns null, which empties the layout, the divider and
    // stretch included. Spacer items have no widget and are only deleted.
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        // Out of the tree at once; deleted later, since a delete symbol may be what started this rebuild.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    // The pointers refer to boxes already queued for deletion, so they must go before
    // showSelection runs again.
    m_boxes.clear();

    const KeychainMigrator::Side& side = m_controller.migrator().side(m_chain);
    // The duplicates block appears only when there are duplicates; the divider is added in either
    // case.
    if (!side.duplicateModels.isEmpty())
        m_layout->addWidget(duplicatesBlock());
    m_layout->addWidget(Divider::sunken(this));

    for (const TokenModelPtr& token : side.tokensMigration) {
        // Duplicates are left out by id, since they already appear struck through in the block
        // above.
        if (side.duplicates.contains(token->id))
            continue;
        auto* box = new ElidedCheckBox(ElidedName::of(TokenName::of(*token)), this);
        box->setObjectName(QStringLiteral("tokenToggle"));
        FocusRing::attach(box, 3);
        // Storing the id on the box lets showSelection ask the migrator about each box without a
        // separate map.
        box->setProperty("tokenId", token->id);
        // Only the id is captured, so the toggle handler needs nothing but the id and this
        // keychain.
        const QUuid id = token->id;
        connect(box, &ElidedCheckBox::toggled, this,
                [this, id](bool checked) { m_controller.migrator().setSelected(m_chain, id, checked); });
        m_layout->addWidget(box);
        m_boxes.append(box);
    }
    // The stretch keeps the rows at the top when the list is shorter than the scroll area.
    m_layout->addStretch(1);
    // New boxes start unticked; this ticks them from the migrator's current selection.
    showSelection();
}

void TokenSelectToggle::showSelection()
{
    const KeychainMigrator& migrator = m_controller.migrator();
    for (ElidedCheckBox* box : std::as_const(m_boxes)) {
        // Without the blocker, setChecked would emit toggled, and the handler would write the same
        // value back through setSelected.
        const QSignalBlocker quiet(box);
        box->setChecked(migrator.isSelected(m_chain, box->property("tokenId").toUuid()));
    }
}

QWidget* TokenSelectToggle::duplicatesBlock()
{
    auto* block = new RoundedPanel(QStringLiteral("gray.inactiveControls"), 0.25, this);
    block->setObjectName(QStringLiteral("duplicates"));
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(12);
    layout->addWidget(new QLabel(MigrationPageTexts::duplicatesHeading(m_chain), block));

    // Each row's button hands its token and this keychain to the controller's requestDelete; the
    // click may end in a rebuild that removes this very button.
    for (const TokenModelPtr& token : m_controller.migrator().side(m_chain).duplicateModels) {
        // The row tells why the name is struck through; a cut name's own tooltip gives it whole.
        auto* rowWidget = new QWidget(block);
        rowWidget->setToolTip(MigrationPageTexts::duplicateTooltip(m_chain));
        auto* row = new QHBoxLayout(rowWidget);
        row->setContentsMargins(0, 0, 0, 0);
        auto* label = new ElidedLabel(rowWidget);
        label->setObjectName(QStringLiteral("duplicateName"));
        QFont struck = label->font();
        struck.setStrikeOut(true);
        label->setFont(struck);
        label->setName(ElidedName::of(TokenName::of(*token)));
        row->addWidget(label, 1);
        auto* remove = new QToolButton(rowWidget);
        remove->setObjectName(QStringLiteral("deleteDuplicate"));
        FocusRing::attach(remove, 4);
        // The symbol shows no text, so the accessible name carries the delete message naming the
        // token's issuer and user name.
        remove->setAccessibleName(MigrationPageTexts::deleteMessage(m_chain, token->Issuer, token->Username));
        remove->setToolTip(MigrationPageTexts::deleteTitle(m_chain));
        PaletteFollower::follow(remove, [remove] {
            remove->setIcon(Symbols::icon(u"minus.circle.fill", Palette::color(u"label.secondary", remove)));
        });
        remove->setIconSize(QSize(18, 18));
        remove->setAutoRaise(true);
        remove->setCursor(Qt::PointingHandCursor);
        connect(remove, &QToolButton::clicked, this, [this, token] { m_controller.requestDelete(token, m_chain); });
        row->addWidget(remove);
        layout->addWidget(rowWidget);
    }
    return block;
}
