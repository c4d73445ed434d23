#pragma once

// A token list over a real keychain in a throw-away device, the real clipboard, and a sender that keeps what the
// list announces.
#include "core/common/Corekin.h"
#include "core/common/NativeAlert.h"
#include "core/storage/KeychainWrapper.h"
#include "core/storage/TokenUIModel.h"
#include "platform/pasteboard/ClipboardPasteboard.h"
#include "tests/support/TempDevice.h"

#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

class TokenListFixture : public ::testing::Test
{
protected:
    TokenListFixture()
    {
        Corekin& root = Corekin::shared();
        root.configure(QStringLiteral("6F1C2A4E-0000-4000-8000-00000000A11C"), QStringLiteral("Test Desk"), true);
        root.appStateError = appStateErrors::ok;
        NativeAlert::shared().reset();
        list.setChangeMessageSender([this](const ListChangeMessage& message) { sent.push_back(message); });
        recordSignals();
    }

    // A token stored the way the add form stores it.
    TokenModelPtr store(const QString& issuer, const QString& user, const QString& secret, qint64 row = 0,
                        qint64 synchronizable = 1)
    {
        auto token = makeToken(issuer, user, secret, row, synchronizable);
        EXPECT_TRUE(token->addToKeychain(row));
        return token;
    }

    static TokenModelPtr makeToken(const QString& issuer, const QString& user, const QString& secret, qint64 row = 0,
                                   qint64 synchronizable = 1)
    {
        return TokenModel::make(user, issuer, tokenPeriods::standard, tokenDigits::standard, tokenAlgorithms::standard,
                                row, secret, synchronizable);
    }

    // An item written directly, with any comment and value.
    static void storeItem(const QString& account, const QString& comment, const QString& value,
                          bool synchronizable = true)
    {
        KeychainWrapper store;
        store.syncKeychainItems = synchronizable;
        ASSERT_TRUE(store.addItem(value, account, QString(), comment, QString()));
    }

    static std::optional<KeychainItemModel> readItem(const QString& account, bool synchronizable = true)
    {
        KeychainWrapper store;
        store.syncKeychainItems = synchronizable;
        return store.readItem(account);
    }

    [[nodiscard]] QList<QString> listedIssuers() const
    {
        QList<QString> issuers;
        for (const QUuid& id : list.tokenListIds())
            issuers.append(list.tokenList().value(id)->Issuer);
        return issuers;
    }

    [[nodiscard]] QString issuerOf(const std::optional<QUuid>& id) const
    {
        return id && list.tokenList().contains(*id) ? list.tokenList().value(*id)->Issuer : QString();
    }

    // The published properties in the order they were published.
    QStringList published;

    TempDevice device;
    ClipboardPasteboard pasteboard;
    TokenUIModel list{&pasteboard};
    std::vector<ListChangeMessage> sent;

private:
    void recordSignals()
    {
        const auto record = [this](const char* name) {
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
