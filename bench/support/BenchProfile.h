#pragma once

// A throw-away profile as `orvane --profile` and the benchmark children read it: tokens in the local keychain
// (keyed by a file), and defaults past the first run with the cloud off.
#include "core/storage/KeychainWrapper.h"
#include "core/storage/TokenKeychain.h"
#include "core/token/TokenModel.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/keychain/Keychain.h"

#include <QTemporaryDir>
#include <cstdio>

class BenchProfile
{
public:
    [[nodiscard]] QString path() const { return m_dir.path(); }

    // Stores `count` tokens with distinct secrets; false (and a message) when one cannot be stored.
    bool fill(int count)
    {
        UserDefaults defaults(path() + QStringLiteral("/defaults.json"));
        defaults.set(QStringLiteral("isFirstRun"), false);
        defaults.set(QStringLiteral("iCloudEnabled"), false);
        defaults.set(QStringLiteral("launchAsToolbar"), false);
        // Without the table's version the first start writes the default table over the values above.
        defaults.set(QStringLiteral("OTPPrefsVersion"), 1);
        Keychain keychain = openKeychain(path());
        const TokenKeychain tokens{KeychainWrapper(keychain)};
        static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567");
        for (int i = 0; i < count; ++i) {
            const QString secret = QStringLiteral("JBSWY3DPEHPK3P") + alphabet.at((i / 32) % 32) + alphabet.at(i % 32);
            auto token = TokenModel::make(QStringLiteral("user%1@example.com").arg(i),
                                          QStringLiteral("Issuer %1").arg(i), tokenPeriods::standard,
                                          tokenDigits::standard, tokenAlgorithms::standard, i, secret, 0);
            if (tokens.add(*token) != TokenKeychain::Write::written) {
                std::fprintf(stderr, "could not store token %d\n", i);
                return false;
            }
        }
        return true;
    }

    // The profile's keychain as the application opens it.
    static Keychain openKeychain(const QString& profile)
    {
        return Keychain(profile, std::nullopt, KeychainKey::Policy::fileOnly);
    }

private:
    QTemporaryDir m_dir;
};
