/*
 * Builds the Cloud page. One group shows the account folder and, only when a folder exists, the
 * account state. A second group holds a warning, the Cloud/Local picker, an explanation grid and
 * the migrator checkbox. A pick writes iCloudEnabled to the model, and both that write and the
 * model's iCloudEnabledChanged signal lead to refresh. refresh works out from the stored flag and
 * the environment's account callbacks whether the cloud can be used, then sets the picker, shows
 * or hides the warning and its filler, and greys the migrator. keychainExplain builds a standalone
 * grid that names each keychain and its menu shortcut.
 */
#include "app/preferences/PrefsCloudView.h"

#include "app/preferences/PreferencesEnvironment.h"
#include "app/preferences/PrefsCheckbox.h"
#include "app/preferences/PrefsGroup.h"
#include "app/preferences/SegmentedPicker.h"
#include "app/shell/CommandTable.h"
#include "framework/info/AccountStatusText.h"
#include "framework/preferences/PreferenceKey.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "framework/ui/Divider.h"
#include "framework/ui/Fonts.h"
#include "framework/ui/KeySigns.h"
#include "framework/ui/LinkButton.h"
#include "framework/ui/Palette.h"
#include "framework/ui/PaletteFollower.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Creates a label that wraps. Its parent may be null until a group's addRow reparents it.
QLabel* wrapped(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// What each keychain means, and the menu shortcut that switches to it.
QWidget* keychainExplain(const std::function<void()>& openHelp)
{
    auto* explain = new QWidget;
    explain->setObjectName(QStringLiteral("prefsKeychainExplain"));
    auto* grid = new QGridLayout(explain);
    grid->setContentsMargins(0, 6, 0, 6);
    grid->setVerticalSpacing(12);
    grid->setHorizontalSpacing(8);
    struct Row
    {
        QString name;
        QString text;
        CommandTable::Command command;
        QString which;
    };
    // Each entry gives the bold name, what the keychain means, the menu command whose shortcut is
    // shown, and the keychain's name inside the shortcut line.
    const Row rows[] = {
        {QObject::tr("Cloud:"), QObject::tr("Your tokens will be synchronised across your devices"),
         CommandTable::Command::useCloudKeychain, QObject::tr("Cloud")},
        {QObject::tr("Local:"), QObject::tr("Your tokens will remain local and not synchronised"),
         CommandTable::Command::useLocalKeychain, QObject::tr("Local")},
    };
    // After the loop, line equals the number of rows (2), so the help link goes on the grid row
    // after them and spans both columns.
    int line = 0;
    for (const Row& row : rows) {
        auto* name = new QLabel(row.name, explain);
        QFont bold = name->font();
        bold.setWeight(QFont::DemiBold);
        name->setFont(bold);
        grid->addWidget(name, line, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(wrapped(row.text, explain));
        texts->addWidget(new QLabel(
            QObject::tr("Shortcut: %1 (%2)").arg(shortcutCaption(CommandTable::entry(row.command).shortcut), row.which),
            explain));
        grid->addLayout(texts, line, 1);
        ++line;
    }
    // Only the text column stretches, so the wrapped texts get all the width the bold names leave.
    grid->setColumnStretch(1, 1);
    auto* help = new LinkButton(
        QString(), QObject::tr("Read the FAQ on (re-) enabling Cloud"),
        [openHelp] {
            // The environment may give no help callback, in which case the link does nothing.
            if (openHelp)
                openHelp();
        },
        explain);
    help->title()->setObjectName(QStringLiteral("cloudHelpButton"));
    help->title()->setAccessibleName(QObject::tr("Read the FAQ on (re-) enabling Cloud"));
    grid->addWidget(help, line, 0, 1, 2, Qt::AlignLeft);
    return explain;
}

} // namespace

bool PrefsCloudView::cloudOK(bool iCloudEnabled, bool accountUsable)
{
    // Worked cases: cloud off gives true whatever the account reports; cloud on with an unusable
    // account gives false; cloud on with a usable account gives true.
    return !iCloudEnabled || accountUsable;
}

PrefsCloudView::PrefsCloudView(PreferencesEnvironment& env, QWidget* parent)
    : PrefsContent(parent), m_env(env),
      m_warning(wrapped(tr("The cloud account folder is missing or cannot be used, so the Cloud Keychain is not "
                           "available."),
                        nullptr)),
      m_picker(new SegmentedPicker(QStringLiteral("keychainPicker"), {tr("Cloud"), tr("Local")})),
      m_migrator(new PrefsCheckbox(env.prefs, PreferenceKey::showTokenMigrator,
                                   tr("Present Keychain Migration Dialogue"),
                                   tr("If you are switching Keychains and there are Tokens in the 'other' (Cloud or "
                                      "Local) Keychain, present a migration dialogue."))),
      m_warningFiller(new QWidget(this))
{
    setObjectName(QStringLiteral("prefsCloudView"));
    PreferencesUIModel& prefs = env.prefs;

    PrefsGroup* account = addGroup(tr("Cloud Account"));
    auto* folder = wrapped(env.cloudFolder ? tr("Folder: %1").arg(*env.cloudFolder)
                                           : tr("This device has no cloud account folder."),
                           nullptr);
    folder->setObjectName(QStringLiteral("cloudFolder"));
    // A path has no place to break.
    folder->setWordWrap(false);
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    account->addRow(folder);
    // The state label exists only when there is a folder; refresh checks for null before writing
    // to it.
    if (env.cloudFolder) {
        m_state = wrapped(QString(), nullptr);
        m_state->setObjectName(QStringLiteral("cloudState"));
        account->addRow(m_state);
    }

    PrefsGroup* keychain = addGroup(tr("Current Keychain"));
    m_warning->setObjectName(QStringLiteral("cloudWarning"));
    PaletteFollower::textColour(m_warning, QStringLiteral("red.token"));
    keychain->addRow(m_warning);
    m_picker->setAccessibleName(tr("Current Keychain"));
    m_picker->setFixedWidth(240);
    // Index 0 is Cloud and index 1 is Local, matching the order of the picker's labels; refresh
    // then sets the picker again from the stored flag.
    connect(m_picker, &SegmentedPicker::chosen, this, [this](int index) {
        m_env.prefs.setICloudEnabled(index == 0);
        refresh();
    });
    keychain->addPicker(m_picker);
    keychain->addRow(Divider::sunken(nullptr));
    keychain->addRow(keychainExplain(env.openCloudHelp));
    keychain->addRow(Divider::sunken(nullptr));
    keychain->addRow(m_migrator);

    addFiller(20);
    // This 40-pixel filler appears and disappears together with the warning in refresh.
    m_warningFiller->setFixedHeight(40);
    addWidget(m_warningFiller);

    connect(&prefs, &PreferencesUIModel::iCloudEnabledChanged, this, &PrefsCloudView::refresh);
    refresh();
}

void PrefsCloudView::refresh()
{
    const bool enabled = m_env.prefs.iCloudEnabled();
    // A missing isAccountUsable callback counts as not usable, so with the cloud on the warning
    // shows.
    const bool usable = m_env.isAccountUsable && m_env.isAccountUsable();
    const bool ok = cloudOK(enabled, usable);
    // Maps the stored flag back to the picker: true selects Cloud (0) and false selects Local (1).
    m_picker->setCurrent(enabled ? 0 : 1);
    m_warning->setVisible(!ok);
    m_warningFiller->setVisible(!ok);
    // Offering to migrate makes sense only while the chosen keychain can be used, so the migrator
    // is greyed otherwise.
    m_migrator->setActive(ok);
    if (m_state)
        m_state->setText(
            tr("State: %1").arg(accountStatusText(m_env.accountStatus ? m_env.accountStatus() : std::nullopt)));
}
