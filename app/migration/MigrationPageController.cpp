/*
 * Runs the keychain migration page without widgets: it keeps the selected tab tag, takes tab
 * requests from the sidebar menu, has the migrator reread its lists, and asks before moves and
 * deletes. The migrator and the menu are held through QPointer. Each confirmation callback
 * captures a guarded copy of the migrator rather than `this`, and does nothing if the migrator is
 * gone by the time the user answers. Counts come straight from the migrator; the controller stores
 * only the tab tag.
 */
#include "app/migration/MigrationPageController.h"

#include "app/migration/KeychainMigrator.h"
#include "app/migration/MigrationPageTexts.h"
#include "app/navigation/SidebarMenu.h"
#include "core/common/NativeAlert.h"
#include "framework/AssignChanged.h"
#include "framework/ui/MacAlert.h"

#include <memory>

MigrationPageController::MigrationPageController(KeychainMigrator& migrator, NativeAlert& alert, MacAlert& modal,
                                                 SidebarMenu* menu, QObject* parent)
    : QObject(parent), m_migrator(&migrator), m_alert(alert), m_modal(modal), m_menu(menu)
{
    // With a menu, a new tab request is taken as soon as the menu announces it, not only when the
    // page appears.
    if (m_menu)
        connect(m_menu, &SidebarMenu::tabSelectChanged, this, &MigrationPageController::takeTabRequest);
}

void MigrationPageController::setTabSelected(int tag)
{
    // Emits only when assignChanged reports that the stored tag differs from `tag`.
    if (assignChanged(m_tabSelected, tag))
        Q_EMIT tabSelectedChanged(tag);
}

void MigrationPageController::appear()
{
    // Tokens added since the lists were last read would be missing, and left behind by "all" and a move.
    if (m_migrator)
        m_migrator->reloadKeepingTicks();
    // Picks up a tab request still pending in the menu when the page came on screen.
    takeTabRequest();
    if (m_menu)
        m_menu->setRedirect(false);
}

void MigrationPageController::tokenListChanged()
{
    if (m_migrator)
        m_migrator->reloadKeepingTicks();
}

void MigrationPageController::takeTabRequest()
{
    // Without a menu or a pending request, the current tab stays as it is.
    if (!m_menu || !m_menu->tabSelect())
        return;
    const int tag = *m_menu->tabSelect();
    // Clears the request before acting on it, so it is taken only once; if clearing emits
    // tabSelectChanged again, the re-entered call finds no request and returns.
    m_menu->setTabSelect(std::nullopt);
    // Any tag other than cloudTab selects the local tab; for example, a request of 5 selects 0.
    setTabSelected(tag == cloudTab ? cloudTab : localTab);
}

int MigrationPageController::tabCount(keychains chain) const
{
    // The whole list of the keychain, ticked or not.
    return chain == keychains::cloud ? m_migrator->cloudTokenCount() : m_migrator->localTokenCount();
}

int MigrationPageController::selectedCount(keychains chain) const
{
    return m_migrator->selectedCount(chain);
}

void MigrationPageController::requestMove(keychains from)
{
    // With nothing ticked, no dialog is shown at all.
    const int count = selectedCount(from);
    if (count == 0)
        return;
    // What cannot happen is said before the user is asked to confirm it.
    if (!m_migrator->targetOpens(otherKeychain(from)))
        return;
    // The dialog's callback may run after this controller is gone, so it captures a guarded
    // pointer and `from` by value.
    QPointer<KeychainMigrator> migrator = m_migrator;
    m_alert.showManual(MigrationPageTexts::moveTitle(from, count), MigrationPageTexts::moveText(from, count),
                       MigrationPageTexts::moveExplanation(from),
                       NativeAlert::Button::makeDefault(MigrationPageTexts::moveConfirm(),
                                                        [migrator, from] {
                                                            // If the migrator was destroyed before the user
                                                            // confirmed, confirming does nothing.
                                                            if (!migrator)
                                                                return;
                                                            // The move calls take no list, so the ticked tokens
                                                            // at the moment of confirming are the ones that
                                                            // move.
                                                            if (from == keychains::cloud)
                                                                migrator->moveSelectedToLocal();
                                                            else
                                                                migrator->moveSelectedToCloud();
                                                        }),
                       NativeAlert::Button::makeCancel(QString()));
}

void MigrationPageController::requestDelete(const TokenModelPtr& token, keychains chain)
{
    QPointer<KeychainMigrator> migrator = m_migrator;
    // When the user has turned the question off, the duplicate is deleted at once, without a
    // dialog.
    if (!migrator->showDeleteAlert()) {
        migrator->deleteDuplicate(token, chain);
        return;
    }
    // The box counts only together with "Delete token": ticked with Cancel, the next delete must still ask.
    auto ticked = std::make_shared<bool>(false);
    // The checkbox action only sets the shared flag. The flag is read only by the Delete action,
    // so ticking the box and then cancelling leaves the question on.
    m_modal.showCustom(MigrationPageTexts::deleteTitle(chain),
                       MigrationPageTexts::deleteMessage(chain, token->Issuer, token->Username), QString(),
                       {MacAlert::Button{MigrationPageTexts::deleteButton(),
                                         [migrator, token, chain, ticked] {
                                             if (!migrator)
                                                 return;
                                             // Turns the question off before deleting, and only
                                             // when the box was ticked.
                                             if (*ticked)
                                                 migrator->setShowDeleteAlert(false);
                                             migrator->deleteDuplicate(token, chain);
                                         }},
                        MacAlert::Button{MigrationPageTexts::cancelButton(), {}}},
                       MacAlert::Button{MigrationPageTexts::dontAskAgain(), [ticked] { *ticked = true; }});
}
