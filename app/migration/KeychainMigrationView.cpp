/*
 * Builds the page for moving tokens between keychains: a tab widget with one MigratorKeychainTab
 * per keychain, all driven by one MigrationPageController. Tab selection runs both ways: a click
 * on a tab reaches the controller as a tab tag, and the controller's tabSelectedChanged sets the
 * tab widget's current index. QTabWidget emits currentChanged only when the index really changes,
 * so that round trip stops after one pass. The tab labels carry each keychain's count and are
 * rebuilt whenever the migrator's lists change.
 */
#include "app/migration/KeychainMigrationView.h"

#include "app/migration/KeychainMigrator.h"
#include "app/migration/MigrationPageController.h"
#include "app/migration/MigrationPageTexts.h"
#include "app/migration/MigratorKeychainTab.h"
#include "core/storage/TokenUIModel.h"
#include "framework/ui/FocusRing.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Tab positions: the cloud's first, whatever its tag.
constexpr int cloudIndex = 0;
constexpr int localIndex = 1;

} // namespace

KeychainMigrationView::KeychainMigrationView(KeychainMigrator& migrator, NativeAlert& alert, MacAlert& modal,
                                             SidebarMenu* menu, QWidget* parent, TokenUIModel* tokens)
    : QWidget(parent), m_controller(new MigrationPageController(migrator, alert, modal, menu, this)),
      m_tabs(new QTabWidget(this))
{
    setObjectName(QStringLiteral("keychainMigrationView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    m_tabs->setObjectName(QStringLiteral("keychainTabs"));
    FocusRing::attach(m_tabs->tabBar(), 3);
    m_tabs->setDocumentMode(true);
    m_tabs->insertTab(cloudIndex, new MigratorKeychainTab(*m_controller, keychains::cloud, m_tabs), QString());
    m_tabs->insertTab(localIndex, new MigratorKeychainTab(*m_controller, keychains::local, m_tabs), QString());
    layout->addWidget(m_tabs);

    // Any index other than cloudIndex counts as the local tab, including -1 when the widget has no
    // current tab.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        m_controller->setTabSelected(index == cloudIndex ? MigrationPageController::cloudTab
                                                         : MigrationPageController::localTab);
    });
    connect(m_controller, &MigrationPageController::tabSelectedChanged, this, &KeychainMigrationView::showTab);
    // Only list changes rewrite the labels; a change of ticks alone leaves them as they are.
    connect(&migrator, &KeychainMigrator::listsChanged, this, &KeychainMigrationView::showTabLabels);
    // Every reload of the list (a save, an import, a sync poll) may have changed what either keychain holds.
    if (tokens)
        connect(tokens, &TokenUIModel::tokensLoadedChanged, m_controller, &MigrationPageController::tokenListChanged);
    // The connections only catch later changes, and the migrator may have loaded its lists before
    // this view existed, so the labels and the current tab are set once here.
    showTabLabels();
    showTab(m_controller->tabSelected());
}

void KeychainMigrationView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // showEvent comes on every show, for example after the window is restored, but the
    // controller's appear runs only on the first.
    if (m_appeared)
        return;
    m_appeared = true;
    m_controller->appear();
}

void KeychainMigrationView::showTabLabels()
{
    m_tabs->setTabText(cloudIndex,
                       MigrationPageTexts::tabLabel(keychains::cloud, m_controller->tabCount(keychains::cloud)));
    m_tabs->setTabText(localIndex,
                       MigrationPageTexts::tabLabel(keychains::local, m_controller->tabCount(keychains::local)));
}

void KeychainMigrationView::showTab(int tag)
{
    // Every tag whose keychain is not the cloud maps to the local tab.
    m_tabs->setCurrentIndex(MigrationPageController::chainOfTab(tag) == keychains::cloud ? cloudIndex : localIndex);
}
