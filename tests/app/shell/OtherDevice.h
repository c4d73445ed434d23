#pragma once

// Another device of the same account, as a user's laptop would be: its own keychain, transport and token list, with
// the cloud on. What it receives waits in its message queue.
#include "core/cloud/iCloudConnection.h"
#include "core/cloud/iCloudMessageQueue.h"
#include "core/cloud/iCloudNotifications.h"
#include "core/common/Corekin.h"
#include "core/common/NativeAlert.h"
#include "core/storage/KeychainWrapper.h"
#include "core/storage/TokenUIModel.h"
#include "core/token/TokenModel.h"
#include "platform/cloud/CKContainer.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/keychain/Keychain.h"
#include "tests/support/TempDevice.h"
#include "tests/support/WaitCeiling.h"

#include <QTest>
#include <gtest/gtest.h>

class OtherDevice
{
public:
    explicit OtherDevice(const TempDevice& account)
        : m_profile(account, 0), m_keychain(m_profile.home(), m_profile.cloudAccount(), KeychainKey::Policy::fileOnly),
          m_container(m_profile.cloudAccount(), Clock::system()),
          m_defaults(m_profile.home() + QStringLiteral("/defaults.json")), m_connection(m_container),
          m_list({KeychainWrapper(m_keychain), m_root, m_alert, Clock::system()}),
          m_queue({[this] { m_list.loadTokens(); }, [this] { return m_list.listHash(); }}, m_root, Clock::system()),
          m_transport(m_container.privateCloudDatabase(), m_defaults, m_connection, m_queue, Clock::system())
    {
        m_root.configure(QStringLiteral("B0000000-0000-4000-8000-00000000000B"), QStringLiteral("Laptop"), true);
        m_list.setChangeMessageSender(m_transport.changeMessageSender());
        m_transport.registerForRemoteNotifications(m_container, QStringLiteral("laptop"));
        EXPECT_TRUE(QTest::qWaitFor([this] { return m_connection.accountStatus().has_value(); }, waitCeilingMs));
        m_transport.setUp();
        m_list.loadTokens();
    }

    void addToken(const QString& issuer, const QString& user, const QString& secret)
    {
        m_list.saveToken(TokenModel::make(user, issuer, tokenPeriods::standard, tokenDigits::standard,
                                          tokenAlgorithms::standard, 0, secret, 1));
    }

    // The token saved again with other digits, as the laptop's edit form saves it.
    void setDigits(const QUuid& id, tokenDigits digits) { saveWithDigits(m_list, id, digits); }

    static void saveWithDigits(TokenUIModel& list, const QUuid& id, tokenDigits digits)
    {
        const TokenModelPtr listed = list.tokenList().value(id);
        ASSERT_TRUE(listed);
        const TokenModelPtr edited =
            TokenModel::make(listed->Username, listed->Issuer, tokenPeriods::standard, digits,
                             tokenAlgorithms::standard, listed->RowIndex, listed->Secret, listed->Synchronizable);
        edited->id = listed->id;
        list.saveToken(edited, true);
    }

    // The token renamed, as the laptop's edit form renames it: one rewrite that keeps its id and secret, announced.
    void rename(const QUuid& id, const QString& issuer, const QString& user)
    {
        const TokenModelPtr listed = m_list.tokenList().value(id);
        ASSERT_TRUE(listed);
        const TokenModelPtr renamed =
            TokenModel::make(user, issuer, tokenPeriods(listed->Period), tokenDigits(listed->Digits),
                             tokenAlgorithms::standard, listed->RowIndex, listed->Secret, listed->Synchronizable);
        renamed->id = listed->id;
        ASSERT_EQ(m_list.tokenKeychain().rewrite(*listed, *renamed), TokenKeychain::Write::written);
        m_list.loadTokens();
        m_list.announce(ListChangeMessage::edited, renamed, m_list.listHash());
    }

    // The token replaced by one with that secret, as the laptop's import of a link replaces it.
    void replaceSecret(const QUuid& id, const QString& secret)
    {
        const TokenModelPtr listed = m_list.tokenList().value(id);
        ASSERT_TRUE(listed);
        m_list.saveToken(TokenModel::make(listed->Username, listed->Issuer, tokenPeriods::standard,
                                          tokenDigits::standard, tokenAlgorithms::standard, 0, secret, 1),
                         true, false, false, listed.get());
    }

    // The id of the token it lists under that issuer; null when none.
    [[nodiscard]] QUuid idOf(const QString& issuer) const
    {
        for (const TokenModelPtr& token : m_list.tokenList())
            if (token->Issuer == issuer)
                return token->id;
        return {};
    }

    [[nodiscard]] TokenUIModel& list() { return m_list; }
    [[nodiscard]] Keychain& keychain() { return m_keychain; }
    [[nodiscard]] iCloudMessageQueue& queue() { return m_queue; }

private:
    TempDevice m_profile;
    Keychain m_keychain;
    Corekin m_root;
    NativeAlert m_alert;
    CKContainer m_container;
    UserDefaults m_defaults;
    iCloudConnection m_connection;
    TokenUIModel m_list;
    iCloudMessageQueue m_queue;
    iCloudNotifications m_transport;
};
