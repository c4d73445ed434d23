#pragma once

// The token views over a real keychain in a throw-away device, a clock the test moves, and a list of what the views
// asked of their hosts.
#include "app/shell/KeyCapture.h"
#include "app/tokens/TokenViewServices.h"
#include "core/common/NativeAlert.h"
#include "core/storage/TokenTimer.h"
#include "core/token/EmptyTokenModel.h"
#include "tests/core/storage/TokenListFixture.h"
#include "tests/support/FakeClock.h"
#include "tests/support/PressAlertButton.h"

#include <QVariantMap>

class TokenViewFixture : public TokenListFixture
{
protected:
    // 20 s into a 30-second cycle: far from the copy-protected last seconds.
    static constexpr double calmMoment = 1'700'000'020.0;

    TokenViewFixture()
    {
        services.tokenUI = &list;
        services.timer = &timer;
        services.clock = &clock;
        services.alert = &alert;
        services.form = &form;
        services.keyCache = &keys.cache();
        services.prefs = TokenPreferences([this](const QString& key) { return prefs.value(key); });
        services.dropDownShown = [this] { return dropDownShown; };
        services.closeDropDown = [this] { ++dropDownCloses; };
        services.showEditPage = [this] { pagesShown.append(QStringLiteral("editToken")); };
        services.showTokensPage = [this] { pagesShown.append(QStringLiteral("tokens")); };
        services.iCloudEnabled = [] { return true; };
    }

    bool press(NativeAlert::Button::buttonType type) { return pressAlertButton(alert, type); }

    // Keys reach the views as the program hands them over.
    KeyCapture keys;
    FakeClock clock{calmMoment};
    TokenTimer timer{clock};
    NativeAlert alert;
    EmptyTokenModel form;
    QVariantMap prefs;
    bool dropDownShown = false;
    int dropDownCloses = 0;
    QStringList pagesShown;
    TokenViewServices services;
};
