#pragma once

// The token views as the application shows them, over the throw-away profile a benchmark child is given: the list
// loaded from the profile's keychain, the countdown and the main window's bar above the list.
#include "app/tokens/CountdownBar.h"
#include "app/tokens/TokenListView.h"
#include "bench/support/BenchProfile.h"
#include "core/common/Corekin.h"
#include "core/common/NativeAlert.h"
#include "core/storage/TokenTimer.h"
#include "core/storage/TokenUIModel.h"
#include "core/token/EmptyTokenModel.h"
#include "platform/dispatch/Clock.h"
#include "platform/pasteboard/ClipboardPasteboard.h"

#include <QVBoxLayout>
#include <QWidget>

class BenchTokenViews
{
public:
    explicit BenchTokenViews(const QString& profile) : keychain(BenchProfile::openKeychain(profile))
    {
        root.configure(QStringLiteral("6F1C2A4E-0000-4000-8000-00000000B3C1"), QStringLiteral("Bench"), false);
        list.loadTokens();
        services.tokenUI = &list;
        services.timer = &timer;
        services.clock = &Clock::system();
        services.alert = &alert;
        services.form = &form;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(8, 6, 8, 0);
        layout->addWidget(new CountdownBar(services, TokenPlace::mainWindow, &window));
        tokens = new TokenListView(services, TokenPlace::mainWindow, &window);
        layout->addWidget(tokens);
        window.resize(505, 530);
    }

    Keychain keychain;
    Corekin root;
    NativeAlert alert;
    ClipboardPasteboard pasteboard;
    TokenUIModel list{{KeychainWrapper(keychain), root, alert, Clock::system(), &pasteboard}};
    TokenTimer timer;
    EmptyTokenModel form;
    TokenViewServices services;
    QWidget window;
    TokenListView* tokens = nullptr;
};
