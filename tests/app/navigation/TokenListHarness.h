#pragma once

// A token list over the local keychain of a throw-away device.
#include "core/common/Corekin.h"
#include "core/common/NativeAlert.h"
#include "core/storage/TokenUIModel.h"
#include "core/token/TokenModel.h"
#include "platform/dispatch/Clock.h"
#include "tests/support/KeychainSetup.h"
#include "tests/support/TempDevice.h"

#include <gtest/gtest.h>

struct TokenListHarness
{
    TokenListHarness()
    {
        root.configure(QStringLiteral("6F1C2A4E-0000-4000-8000-0000000000A1"), QStringLiteral("Desk"), false);
    }

    // A token written to the keychain behind the list's back, as another window or a sync would.
    TokenModelPtr store(const QString& issuer, const QString& secret, qint64 row = 0)
    {
        auto token = make(issuer, secret, row);
        EXPECT_TRUE(keychainSetup::addToKeychain(list.tokenKeychain(), *token, row));
        return token;
    }

    static TokenModelPtr make(const QString& issuer, const QString& secret, qint64 row = 0)
    {
        return TokenModel::make(QStringLiteral("user"), issuer, tokenPeriods::standard, tokenDigits::standard,
                                tokenAlgorithms::standard, row, secret, 0);
    }

    TempDevice device{false};
    Corekin root;
    NativeAlert alert;
    TokenUIModel list{{KeychainWrapper(device.keychain()), root, alert, Clock::system()}};
};
