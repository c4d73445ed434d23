/*
 * Builds a TokenUIModel over a real keychain in a throw-away TempDevice, together with a Corekin
 * root, a NativeAlert, a FakePasteboard and the system clock. All of these are members that the
 * list is built from, and they are declared before `list`, so they exist before it does. The
 * constructor configures `root`, sends every change message the list announces into `sent`, and
 * appends each published property's name to `published`. Helpers store tokens through
 * keychainSetup the way the add form does, write or read raw items in either scope, and build
 * Parts so that a test can make a second list over another Keychain that reports to the same root
 * and alert.
 */
#pragma once

// A token list over a real keychain in a throw-away device, a clipboard in memory, its own root object and alert,
// and a sender that keeps what the list announces.
#include "core/common/AppErrors.h"
#include "core/common/Corekin.h"
#include "core/common/NativeAlert.h"
#include "core/storage/KeychainWrapper.h"
#include "core/storage/TokenUIModel.h"
#include "platform/dispatch/Clock.h"
#include "tests/support/FakePasteboard.h"
#include "tests/support/KeychainSetup.h"
#include "tests/support/TempDevice.h"
#include "tests/support/ThrownBy.h"

#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

// Three well-formed secrets the list tests store.
inline const QString secretA = QStringLiteral("JBFHX9CSUMMI2IFV");
inline const QString secretB = QStringLiteral("GEZDGNBVGY3TQOJQ");
inline const QString secretC = QStringLiteral("MFRGGZDFMZTWQ2LK");

class TokenListFixture : public ::testing::Test
{
protected:
    TokenListFixture()
    {
        root.configure(QStringLiteral("6F1C2A4E-0000-4000-8000-00000000A11C"), QStringLiteral("Test Desk"), true);
        list.setChangeMessageSender([this](const ListChangeMessage& message) { sent.push_back(message); });
        // Connected at construction, so `published` also records what the first load emits.
        recordSignals();
    }

    // A token stored the way the add form stores it.
    TokenModelPtr store(const QString& issuer, const QString& user, const QString& secret, qint64 row = 0,
                        qint64 synchronizable = 1)
    {
        // `row` goes both into the token and to addToKeychain as its row index.
        auto token = makeToken(issuer, user, secret, row, synchronizable);
        // EXPECT, not ASSERT: gtest's ASSERT macros only work in functions returning void. A
        // failed add is recorded, but the token is still returned.
        EXPECT_TRUE(keychainSetup::addToKeychain(list.tokenKeychain(), *token, row));
        return token;
    }

    static TokenModelPtr makeToken(const QString& issuer, const QString& user, const QString& secret, qint64 row = 0,
                                   qint64 synchronizable = 1)
    {
        return TokenModel::make(user, issuer, tokenPeriods::standard, tokenDigits::standard, tokenAlgorithms::standard,
                                row, secret, synchronizable);
    }

    // An item written directly, with any comment and value.
    void storeItem(const QString& account, const QString& comment, const QString& value, bool synchronizable = true)
    {
        // A failing ASSERT here leaves only storeItem. Callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop the test.
        ASSERT_TRUE(keychainStore.scoped(synchronizable).addItem(value, account, QString(), comment, QString()));
    }

    // `synchronizable` picks the scope through scoped(): true for the synced keychain, false for
    // the local one.
    [[nodiscard]] std::optional<KeychainItemModel> readItem(const QString& account, bool synchronizable = true) const
    {
        return keychainStore.scoped(synchronizable).readItem(account);
    }

    // What a second list of this test over `keychain` is built from.
    TokenUIModel::Parts partsOn(Keychain& keychain)
    {
        // Shares root, alert and pasteboard with `list`, so a second list's alerts and app-state
        // errors land on the same objects the tests check.
        return {KeychainWrapper(keychain), root, alert, Clock::system(), &pasteboard};
    }

    [[nodiscard]] QList<QString> listedIssuers() const
    {
        QList<QString> issuers;
        // Follows tokenListIds order, so a comparison with an expected list checks display order,
        // not just membership.
        for (const QUuid& id : list.tokenListIds())
            issuers.append(list.tokenList().value(id)->Issuer);
        return issuers;
    }

    [[nodiscard]] QString issuerOf(const std::optional<QUuid>& id) const
    {
        // Empty QString when `id` is nullopt or names no token currently in the list.
        return id && list.tokenList().contains(*id) ? list.tokenList().value(*id)->Issuer : QString();
    }

    // The published properties in the order they were published.
    QStringList published;

    TempDevice device;
    KeychainWrapper keychainStore{device.keychain()};
    Corekin root;
    NativeAlert alert;
    FakePasteboard pasteboard;
    // Declared after every part it is built from, so those are constructed first and destroyed
    // after it.
    TokenUIModel list{{keychainStore, root, alert, Clock::system(), &pasteboard}};
    std::vector<ListChangeMessage> sent;

private:
    void recordSignals()
    {
        const auto record = [this](const char* name) {
            // Each slot captures its own name, so `published` records emissions in the order they
            // happen.
            return [this, name] { published.append(QLatin1String(name)); };
        };
        QObject::connect(&list, &TokenUIModel::tokenListChanged, &list, record("tokenList"));
        QObject::connect(&list, &TokenUIModel::tokenListIdsChanged, &list, record("tokenListIds"));
        QObject::connect(&list, &TokenUIModel::tokensLoadedChanged, &list, record("tokensLoaded"));
        QObject::connect(&list, &TokenUIModel::SelectedTokenChanged, &list, record("SelectedToken"));
        QObject::connect(&list, &TokenUIModel::lastInsertIDChanged, &list, record("lastInsertID"));
        QObject::connect(&list, &TokenUIModel::copiedTokenIssuerChanged, &list, record("copiedTokenIssuer"));
        QObject::connect(&list, &TokenUIModel::tokenInGraceChanged, &list, record("tokenInGrace"));
    }
};
