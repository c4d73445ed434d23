/*
 * Builds the Messages page: an App Name field tied to displayName in both directions, a Test
 * Notification link and a checkbox for hiding notifications. An edit in the field is written
 * through setDisplayName. The model's displayNameChanged signal marks a device-name change and
 * puts the stored value back into the field. When the page is left, MessagesPageRules compares the
 * current and initial hashes and decides whether a new device name goes to the core.
 */
#include "app/preferences/PrefsMessagesView.h"

#include "app/preferences/MessagesPageRules.h"
#include "app/preferences/PreferencesEnvironment.h"
#include "app/preferences/PrefsCheckbox.h"
#include "app/preferences/PrefsGroup.h"
#include "app/preferences/PrefsInputField.h"
#include "app/shell/Globals.h"
#include "core/common/Corekin.h"
#include "framework/preferences/PreferenceKey.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "framework/ui/InputField.h"
#include "framework/ui/LinkButton.h"
#include "framework/ui/Palette.h"
#include "framework/ui/PaletteFollower.h"

#include <QHBoxLayout>
#include <QLabel>

PrefsMessagesView::PrefsMessagesView(PreferencesEnvironment& env, QWidget* parent)
    : PrefsContent(parent), m_env(env),
      m_name(new PrefsInputField(Corekin::osName,
                                 tr("Identify this App with a friendly name in Notification texts.\n(will default to "
                                    "'%1' on an empty string)")
                                     .arg(Corekin::osName)))
{
    setObjectName(QStringLiteral("prefsMessagesView"));
    PreferencesUIModel& prefs = env.prefs;

    PrefsGroup* name = addGroup(tr("App Name"));
    InputField* field = m_name->field();
    field->setObjectName(QStringLiteral("displayNameField"));
    field->setAccessibleName(tr("App Name"));
    field->setText(prefs.displayName());
    // Every keystroke is stored, not only the finished edit.
    connect(field, &InputField::textChanged, this, [&prefs](const QString& text) { prefs.setDisplayName(text); });
    // The field shows the stored name, which may differ from what was typed.
    connect(&prefs, &PreferencesUIModel::displayNameChanged, this, [field, &prefs](const QString& stored) {
        prefs.setDeviceNameChange(true);
        field->setText(stored);
    });
    name->addRow(m_name);

    auto* testRow = new QWidget;
    auto* row = new QHBoxLayout(testRow);
    // The 12-pixel indent lines the link up with the field's explanation.
    row->setContentsMargins(12, 4, 0, 0);
    auto* test = new LinkButton(
        QString(), tr("Test Notification"), [this] { testNotification(); }, testRow);
    test->title()->setObjectName(QStringLiteral("testNotificationButton"));
    test->title()->setAccessibleName(tr("Test Notification"));
    auto* regardless = new QLabel(tr("(regardless of 'hide notification')"), testRow);
    PaletteFollower::textColour(regardless, QStringLiteral("label.secondary"));
    row->addWidget(test, 0, Qt::AlignTop);
    row->addWidget(regardless, 0, Qt::AlignTop);
    row->addStretch(1);
    name->addRow(testRow);

    addGroup(tr("Notifications"))
        ->addRow(new PrefsCheckbox(prefs, PreferenceKey::hideNotifications,
                                   tr("Hide notifications from other devices."), {}));
    addFiller(20);
}

void PrefsMessagesView::testNotification()
{
    // The message is built from the app's UUID in the defaults, the current display name and the
    // environment's clock.
    const CKMessage message =
        MessagesPageRules::testMessage(Globals::appUUID(m_env.defaults), m_env.prefs.displayName(), m_env.clock);
    // When the environment can show the main window, it is brought up first, and the banner then
    // goes to the notification sheet.
    if (m_env.showMainWindow)
        m_env.showMainWindow();
    MessagesPageRules::showTestBanner(m_env.notificationSheet, message);
}

void PrefsMessagesView::leave()
{
    // deviceNameOnLeave returns an optional name. When it is empty, or no setCoreDeviceName
    // callback is set, nothing is sent.
    const auto name = MessagesPageRules::deviceNameOnLeave(m_env.prefs.items().currentHash(), m_env.prefs.initialHash(),
                                                           m_env.prefs.displayName());
    if (name && m_env.setCoreDeviceName)
        m_env.setCoreDeviceName(*name);
}
