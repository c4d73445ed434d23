#pragma once

// The page router's answers to what other devices and the cloud account announce: the change-message banner,
// the sign-in sheet for an unusable account, and the offer to move tokens left behind by a keychain switch.
#include "app/navigation/NavigationHost.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <optional>

class SidebarMenu;

class RouterHandlers : public QObject
{
    Q_OBJECT

public:
    static constexpr double bannerSeconds = 6.0;

    RouterHandlers(SidebarMenu& menu, NavigationHost& host, QObject* parent = nullptr);

    // "tokenMessage": a banner for a change message, unless the cloud is off or notifications are hidden.
    void showCloudMessage(const QVariant& object);
    // "CloudAccountChanged": the sign-in sheet follows the account; the FAQ opens only when an account that was usable
    // in this run becomes unusable, so neither a start without an account nor a repeated announcement takes the user
    // away from their page. During the first run the check waits for the first-run sheet, where the keychain is
    // chosen.
    void checkCloudAccount();
    // The start-up sheets are gone: a check held for them runs now.
    void startSheetsClosed();
    // "keychainSwitch": offers to move the tokens left in the other keychain.
    void promptMigration(const QVariant& object);
    // The keychain in use changed: an offer made for the other one is withdrawn, and on the local keychain the
    // sign-in sheet too.
    void keychainChosen(bool iCloud);
    void openMigrator(bool toCloud);
    void suppressMigrationPrompt();

    [[nodiscard]] static ModalAlertRequest migrationPrompt(bool toCloud, std::function<void()> openMigrator,
                                                           std::function<void()> suppress);

    // True while the sign-in sheet is to be shown; the sheet lowers it when it closes itself.
    [[nodiscard]] bool alertNoCloudAccount() const { return m_alertNoCloudAccount; }
    void setAlertNoCloudAccount(bool shown);

Q_SIGNALS:
    void alertNoCloudAccountChanged(bool shown);

private:
    void showOffer();
    void releaseOffer();

    SidebarMenu& m_menu;
    NavigationHost& m_host;
    bool m_alertNoCloudAccount = false;
    // None until the first answer.
    std::optional<bool> m_accountUsable;
    bool m_checkHeld = false;
    // Lives as long as the standing offer to move tokens; its direction is the switch it followed.
    QPointer<QObject> m_offer;
    bool m_offerToCloud = false;
    // The offer to the cloud waits while the sign-in sheet is, or may become, due.
    bool m_offerHeld = false;
};
