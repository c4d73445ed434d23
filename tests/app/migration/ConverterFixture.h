#pragma once

// The converter of the previous generation's items over a real device, beside the token list of the same keychains;
// old items are written as that generation wrote them, and what the converter announces is kept.
#include "app/migration/Migrator.h"
#include "platform/keychain/SecItem.h"
#include "tests/core/storage/TokenListFixture.h"

#include <QByteArray>

class ConverterFixture : public TokenListFixture
{
protected:
    Migrator::Parts parts()
    {
        return {device.keychain(), list, root, alert, [this](const ListChangeMessage& m) { announced.push_back(m); }};
    }

    // An item the way the previous generation wrote it.
    void writeLegacy(const QString& service, const QString& account, const QByteArray& value)
    {
        ASSERT_EQ(SecItemAdd(device.keychain(), {{kSecClass, kSecClassGenericPassword},
                                                 {kSecAttrService, service},
                                                 {kSecAttrAccount, account},
                                                 {kSecValueData, value}}),
                  errSecSuccess);
    }

    bool legacyExists(const QString& service, const QString& account)
    {
        return SecItemCopyMatching(
                   device.keychain(),
                   {{kSecClass, kSecClassGenericPassword}, {kSecAttrService, service}, {kSecAttrAccount, account}},
                   nullptr) == errSecSuccess;
    }

    // The stored token of that issuer and user, as the list reads it now.
    TokenModelPtr stored(const QString& issuer, const QString& user)
    {
        list.loadTokens();
        for (const TokenModelPtr& token : list.tokenList())
            if (token->Issuer == issuer && token->Username == user)
                return token;
        return nullptr;
    }

    Migrator converter{parts()};
    std::vector<ListChangeMessage> announced;
};
