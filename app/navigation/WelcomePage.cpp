/*
 * Builds the welcome page's widgets once, keeps the labels whose texts depend on the keychain, the
 * cloud preference and the shortcut, and rewrites them in updateTexts whenever the token model,
 * the preferences or the defaults signal a change. The static helpers only pick texts, so they
 * work without a page. The two buttons and listLoaded leave the page through the sidebar menu.
 * m_welcomeOnly gathers the hint rows and the buttons so that a closed keychain can hide them
 * together, leaving the title, the version line and the notice.
 */
#include "app/navigation/WelcomePage.h"

#include "app/importexport/ImportDropTarget.h"
#include "app/navigation/LogoBusy.h"
#include "app/navigation/NavigationHost.h"
#include "app/navigation/SidebarMenu.h"
#include "core/storage/TokenUIModel.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "framework/ui/Fonts.h"
#include "framework/ui/MiniButton.h"
#include "framework/ui/MiniImage.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/MainQueue.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Callers reach the row's label afterwards through findChild<QLabel*>() to set its text and object
// name.
QWidget* hintRow(const QString& symbol, qreal size, const QString& text, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* icon = new MiniImage(symbol, size, row);
    // The fixed column lines up the texts of all rows, although the icons are drawn at 24 or 18.
    icon->setFixedWidth(32);
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* label = new QLabel(text, row);
    label->setWordWrap(true);
    layout->addWidget(label, 1);
    return row;
}

} // namespace

WelcomePage::WelcomePage(const PageContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("welcomePage"));
    // The accessible name is the sidebar's own heading for this page, so both name it the same
    // way.
    setAccessibleName(SidebarMenuItems::heading(sidebarMenuItems::welcome));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new LogoBusy(palette().color(QPalette::Highlight), this), 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("welcomeTitle"));
    m_title->setFont(Fonts::light(22));
    titles->addWidget(m_title);
    // Without a host the version line stays empty.
    auto* version = new QLabel(context.host ? context.host->versionLine() : QString(), this);
    version->setObjectName(QStringLiteral("versionLine"));
    version->setForegroundRole(QPalette::PlaceholderText);
    titles->addWidget(version);
    header->addLayout(titles, 1);
    layout->addLayout(header);

    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("welcomeNotice"));
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setMinimumHeight(42);
    m_notice->setAutoFillBackground(true);
    m_notice->setBackgroundRole(QPalette::AlternateBase);
    m_notice->setFrameShape(QFrame::StyledPanel);
    m_notice->setWordWrap(true); // a closed keychain's notice names its path
    layout->addWidget(m_notice);
    // The sharing and sync rows start empty; updateTexts fills them, since their texts depend on
    // the cloud preference.
    QWidget* sharingRow = hintRow(QStringLiteral("laptopcomputer.and.iphone"), 24, QString(), this);
    m_sharingHint = sharingRow->findChild<QLabel*>();
    m_sharingHint->setObjectName(QStringLiteral("welcomeSharingHint"));
    layout->addWidget(sharingRow);
    m_welcomeOnly.append(sharingRow);
    QWidget* syncRow = hintRow(QStringLiteral("key.icloud"), 24, QString(), this);
    m_syncHint = syncRow->findChild<QLabel*>();
    m_syncHint->setObjectName(QStringLiteral("welcomeSyncHint"));
    layout->addWidget(syncRow);
    m_welcomeOnly.append(syncRow);
    QWidget* shortcutRow = hintRow(QStringLiteral("key"), 18, QString(), this);
    m_shortcutHint = shortcutRow->findChild<QLabel*>();
    m_shortcutHint->setObjectName(QStringLiteral("welcomeShortcutHint"));
    // Selectable, so the command or shortcut it names can be copied.
    m_shortcutHint->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(shortcutRow);
    // This row's text never changes, but it still joins m_welcomeOnly below.
    QWidget* startRow = hintRow(QStringLiteral("qrcode"), 18,
                                tr("To get started, add a new token or import a JSON-File or QRCode images containing "
                                   "your tokens."),
                                this);
    layout->addWidget(startRow);
    m_welcomeOnly << shortcutRow << startRow;

    // Both buttons share one colour set.
    const MiniButton::Colors colours{QStringLiteral("token.background"), 1.0, QStringLiteral("button.std.bottom"), 0.4};
    auto* buttons = new QHBoxLayout;
    // A click dereferences m_context.host and m_context.menu, so both must be set whenever the
    // buttons can be pressed.
    auto* add = new MiniButton(
        QStringLiteral("plus"), tr("Add Token"), colours,
        [this] { openPage(*m_context.host, *m_context.menu, sidebarMenuItems::addToken); }, this);
    add->setObjectName(QStringLiteral("welcomeAddToken"));
    auto* import = new MiniButton(
        QStringLiteral("arrow.up.arrow.down"), tr("Import Tokens"), colours,
        [this] { openPage(*m_context.host, *m_context.menu, sidebarMenuItems::inExport); }, this);
    import->setObjectName(QStringLiteral("welcomeImportTokens"));
    // Both buttons get the same fixed height and are hidden with the other welcome-only parts.
    for (MiniButton* button : {add, import}) {
        button->setFixedHeight(50);
        m_welcomeOnly.append(button);
    }
    buttons->addWidget(add);
    buttons->addStretch(1);
    buttons->addWidget(import);
    layout->addLayout(buttons);
    layout->addStretch(1);
    // Without a token model the page never reacts to loads or to the keychain closing.
    if (context.tokens) {
        connect(context.tokens, &TokenUIModel::tokensLoadedChanged, this, &WelcomePage::listLoaded);
        connect(context.tokens, &TokenUIModel::closedKeychainChanged, this, &WelcomePage::updateTexts);
    }
    // Fills every text once at construction, before the preference and defaults connections exist.
    updateTexts();
    if (context.preferences)
        connect(context.preferences, &PreferencesUIModel::iCloudEnabledChanged, this, &WelcomePage::updateTexts);
    if (context.defaults)
        connect(context.defaults, &UserDefaults::changed, this, &WelcomePage::updateTexts);
    ImportDropTarget::install(this, context); // dropped token files open the import review
}

QString WelcomePage::notice(bool iCloudEnabled)
{
    // The cloud preference alone picks which keychain the notice names.
    return iCloudEnabled ? tr("No tokens found in the Cloud Keychain.") : tr("No tokens found in the Local Keychain.");
}

std::pair<QString, QString> WelcomePage::keychainHints(bool iCloudEnabled)
{
    // The pair is (sharing, sync), the order in which updateTexts unpacks it.
    if (iCloudEnabled)
        return {tr("Every Orvane profile that uses the same cloud account folder shares the tokens of your Cloud "
                   "Keychain."),
                tr("Orvane announces every change to the other profiles of your cloud account, so their token lists "
                   "stay up to date.")};
    return {tr("Your tokens stay in the Local Keychain of this profile, sealed on this computer's disk."),
            tr("The Local Keychain is never synchronised: what you add or change here stays in this profile.")};
}

QString WelcomePage::shortcutHint(const std::optional<QKeySequence>& shortcut)
{
    // No shortcut: the hint names the command to bind instead.
    if (!shortcut)
        return tr("Bind the command \"orvane --toggle\" to a key in your desktop's keyboard settings to open the tray "
                  "window from anywhere.");
    // NativeText writes the keys the way this platform shows them.
    return tr("Use the Global shortcut \"%1\" to open the tray window. You can adjust it in the Settings.")
        .arg(shortcut->toString(QKeySequence::NativeText));
}

void WelcomePage::updateTexts()
{
    NavigationHost* host = m_context.host;
    // Without a host the cloud counts as off.
    const bool iCloudEnabled = host && host->boolPreference(QStringLiteral("iCloudEnabled"));
    const std::optional<ClosedKeychain> closed =
        m_context.tokens ? m_context.tokens->closedKeychain() : std::optional<ClosedKeychain>();
    // A closed keychain replaces both the title and the notice, the notice with the keychain's own
    // text.
    m_title->setText(closed ? tr("Keychain\nunavailable") : tr("Welcome to \nOrvane"));
    m_notice->setText(closed ? closed->notice() : notice(iCloudEnabled));
    // Hides every hint row and both buttons while the keychain is closed, and shows them again
    // once it opens.
    for (QWidget* part : std::as_const(m_welcomeOnly))
        part->setVisible(!closed);
    // The hints are set even while hidden, so they are current as soon as the keychain opens.
    const auto [sharing, sync] = keychainHints(iCloudEnabled);
    m_sharingHint->setText(sharing);
    m_syncHint->setText(sync);
    // Without a host there is no shortcut, so the command hint shows.
    m_shortcutHint->setText(shortcutHint(host ? host->dropDownShortcut() : std::nullopt));
}

void WelcomePage::openPage(NavigationHost& host, SidebarMenu& menu, sidebarMenuItems page)
{
    // The drop-down closes at once, but the main window comes up only on a later turn of the main
    // queue, after the navigation below; the host must still exist then.
    if (host.dropDownShowing()) {
        host.closeDropDown();
        NavigationHost* target = &host;
        MainQueue::async([target] { target->showMainWindow(); });
    }
    // The page changes in both windows.
    menu.navigate(page);
}

// A load that leaves the list empty keeps the page; the model and the menu are dereferenced, and
// only a page with a model is connected here.
void WelcomePage::listLoaded()
{
    // Only the welcome page gives way to the tokens: a page kept for later or the drop-down's copy must not take the
    // main window away from a form being typed in.
    if (!m_context.tokens->tokenListIds().isEmpty() && m_context.menu->selectedMenu() == sidebarMenuItems::welcome)
        m_context.menu->navigate(sidebarMenuItems::tokens);
}
