#pragma once

// The keychain mover over a real device with a cloud account (two keychain files), beside the token list of the
// same keychains; what the mover announces and how often it reloads the list are kept.
#include "app/migration/KeychainMigrator.h"
#include "tests/core/storage/TokenListFixture.h"

#include <memory>

class MoverFixture : public TokenListFixture
{
protected:
    KeychainMigrator::Parts moverParts()
    {
        return {keychainStore, root, alert,
                [this] {
                    ++listReloads;
                    list.loadTokens();
                },
                [this](const ListChangeMessage& message) { announced.push_back(message); }};
    }

    KeychainMigrator& mover()
    {
        if (!m_mover)
            m_mover = std::make_unique<KeychainMigrator>(moverParts());
        return *m_mover;
    }

    // A token's item in the cloud (true) or the local keychain.
    TokenModelPtr storeIn(bool cloud, const QString& issuer, const QString& user, const QString& secret, qint64 row)
    {
        return store(issuer, user, secret, row, cloud ? 1 : 0);
    }

    static QStringList issuers(const QList<TokenModelPtr>& tokens)
    {
        QStringList names;
        for (const TokenModelPtr& token : tokens)
            names.append(token->Issuer);
        return names;
    }

    // The issuers each keychain holds now, read afresh.
    QStringList issuersIn(keychains chain)
    {
        KeychainMigrator fresh(moverParts());
        return issuers(fresh.side(chain).tokensMigration);
    }

    int listReloads = 0;
    std::vector<ListChangeMessage> announced;

private:
    std::unique_ptr<KeychainMigrator> m_mover;
};
