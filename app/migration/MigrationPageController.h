#pragma once

// The rules of the keychain migration page, reachable without a display: which tab shows, when a move may start,
// the move's confirmation, and the question before a duplicate is deleted with its "don't ask again" box.
#include "app/migration/keychains.h"
#include "core/token/TokenModel.h"

#include <QObject>
#include <QPointer>

class KeychainMigrator;
class MacAlert;
class NativeAlert;
class SidebarMenu;

class MigrationPageController : public QObject
{
    Q_OBJECT

public:
    // Tab tags, as the navigation model's tabSelect names them.
    static constexpr int cloudTab = 1;
    static constexpr int localTab = 0;
    [[nodiscard]] static keychains chainOfTab(int tag) { return tag == cloudTab ? keychains::cloud : keychains::local; }

    // `menu` may be null: no tab requests then.
    MigrationPageController(KeychainMigrator& migrator, NativeAlert& alert, MacAlert& modal, SidebarMenu* menu,
                            QObject* parent = nullptr);

    [[nodiscard]] KeychainMigrator& migrator() const { return *m_migrator; }

    [[nodiscard]] int tabSelected() const { return m_tabSelected; }
    void setTabSelected(int tag);
    // The page came on screen: both lists are read afresh, a pending tab request wins, and a pending redirect ends.
    void appear();
    // The token list changed while the page is open: both lists are read afresh, keeping the user's ticks.
    void tokenListChanged();

    [[nodiscard]] int tabCount(keychains chain) const;
    [[nodiscard]] int selectedCount(keychains chain) const;
    [[nodiscard]] bool moveEnabled(keychains from) const { return selectedCount(from) > 0; }
    // Asks before moving the ticked tokens of `from` to the other keychain.
    void requestMove(keychains from);
    // Asks before deleting (unless the user said not to ask again this session), then deletes and refreshes.
    void requestDelete(const TokenModelPtr& token, keychains chain);

Q_SIGNALS:
    void tabSelectedChanged(int tag);

private:
    void takeTabRequest();

    QPointer<KeychainMigrator> m_migrator;
    NativeAlert& m_alert;
    MacAlert& m_modal;
    QPointer<SidebarMenu> m_menu;
    int m_tabSelected = cloudTab;
};
