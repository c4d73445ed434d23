#include "app/navigation/RouterHandlers.h"

#include "app/AppLog.h"
#include "app/navigation/SidebarMenu.h"
#include "core/cloud/CKMessage.h"
#include "framework/AssignChanged.h"

#include <QPointer>
#include <utility>

namespace {

const QString iCloudEnabledKey = QStringLiteral("iCloudEnabled");

} // namespace

RouterHandlers::RouterHandlers(SidebarMenu& menu, NavigationHost& host, QObject* parent)
    : QObject(parent), m_menu(menu), m_host(host)
{
}

void RouterHandlers::showCloudMessage(const QVariant& object)
{
    if (!m_host.boolPreference(iCloudEnabledKey))
        return;
    if (m_host.boolPreference(QStringLiteral("hideNotifications")))
        return;
    if (object.metaType() != QMetaType::fromType<CKMessage>())
        return;
    m_host.showBanner(object.value<CKMessage>(), bannerSeconds);
}

void RouterHandlers::checkCloudAccount()
{
    // The FAQ and the sign-in sheet would bury the first-run sheet, whose choice may be the local keychain. Held
    // whichever keychain is on now: the answer comes once, at the start, and the sheet may still switch to the cloud.
    if (m_host.isFirstRun()) {
        m_checkHeld = true;
        return;
    }
    if (!m_host.boolPreference(iCloudEnabledKey))
        return;
    const bool usable = m_host.isAccountUsable();
    // An account that was never usable in this run is not one the user was working in: the first answer leaves
    // the start-up landing where it is.
    const bool becameUnusable = !usable && m_accountUsable.value_or(false);
    m_accountUsable = usable;
    setAlertNoCloudAccount(!usable);
    if (usable)
        releaseOffer();
    if (becameUnusable)
        m_menu.navigate(sidebarMenuItems::faq);
}

void RouterHandlers::startSheetsClosed()
{
    if (std::exchange(m_checkHeld, false))
        checkCloudAccount();
}

void RouterHandlers::promptMigration(const QVariant& object)
{
    if (object.metaType() != QMetaType::fromType<bool>()) {
        qCWarning(lcApp) << "keychain switch announced without its direction; no move offered";
        return;
    }
    if (!m_host.boolPreference(QStringLiteral("showTokenMigrator")))
        return;
    delete m_offer;
    m_offer = new QObject(this);
    m_offerToCloud = object.toBool();
    // Without a usable account the sign-in sheet, which the switch requires, follows the account's fresh answer. Both
    // would be window-modal over the main window, and the window manager's focus and Qt's modal order part ways
    // between them, leaving the keyboard in neither. The offer waits for the account or the sheet's answer.
    m_offerHeld = m_offerToCloud && (m_alertNoCloudAccount || !m_host.isAccountUsable());
    if (!m_offerHeld)
        showOffer();
}

void RouterHandlers::releaseOffer()
{
    // An offer the undone switch withdrew is gone by now.
    if (std::exchange(m_offerHeld, false) && m_offer)
        showOffer();
}

void RouterHandlers::showOffer()
{
    const bool toCloud = m_offerToCloud;
    QPointer<RouterHandlers> self(this);
    ModalAlertRequest request = migrationPrompt(
        toCloud,
        [self, toCloud] {
            if (self)
                self->openMigrator(toCloud);
        },
        [self] {
            if (self)
                self->suppressMigrationPrompt();
        });
    request.withdrawnWith = m_offer;
    m_host.showModalAlert(request);
}

void RouterHandlers::keychainChosen(bool iCloud)
{
    if (m_offer && m_offerToCloud != iCloud)
        delete m_offer;
    // The sign-in sheet asks for an account the local keychain does not need.
    if (!iCloud)
        setAlertNoCloudAccount(false);
}

ModalAlertRequest RouterHandlers::migrationPrompt(bool toCloud, std::function<void()> openMigrator,
                                                  std::function<void()> suppress)
{
    ModalAlertRequest request;
    request.title = toCloud ? tr("Migrate Local Tokens?") : tr("Migrate Cloud Tokens?");
    request.message = toCloud ? tr("You have enabled the Cloud Keychain, but we have found Local Tokens in your "
                                   "account. Do you want to Migrate these tokens?")
                              : tr("You have disabled the Cloud Keychain, but we have found Cloud Tokens in your "
                                   "account. Do you want to Migrate these tokens?");
    // Cancel is the answer to Escape and to closing the alert, so neither opens the migrator.
    request.buttons = {{tr("Open Migrator"), std::move(openMigrator)}, {tr("Cancel"), {}}};
    request.suppressionLabel = tr("don't ask again");
    request.suppressionAction = std::move(suppress);
    return request;
}

void RouterHandlers::openMigrator(bool toCloud)
{
    m_host.closeAboutAndPreferencesWindows();
    m_menu.setTabSelect(toCloud ? 0 : 1);
    m_menu.navigate(sidebarMenuItems::migrator);
}

void RouterHandlers::suppressMigrationPrompt()
{
    m_host.setBoolPreference(QStringLiteral("showTokenMigrator"), false);
}

void RouterHandlers::setAlertNoCloudAccount(bool shown)
{
    if (!assignChanged(m_alertNoCloudAccount, shown))
        return;
    Q_EMIT alertNoCloudAccountChanged(shown);
    if (!shown)
        releaseOffer();
}
