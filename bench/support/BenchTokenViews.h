#pragma once

// The token views as the application shows them, over the device the environment names: the list loaded from the
// keychain, the shared countdown and the main window's bar above the list.
#include "app/tokens/CountdownBar.h"
#include "app/tokens/TokenListView.h"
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
    BenchTokenViews()
    {
        Corekin::shared().configure(QStringLiteral("6F1C2A4E-0000-4000-8000-00000000B3C1"), QStringLiteral("Bench"),
                                    true);
        list.loadTokens();
        services.tokenUI = &list;
        services.timer = &timer;
        services.clock = &Clock::system();
        services.alert = &alert;
        services.form = &form;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(8, 6, 8, 0);
        layout->addWidget(new CountdownBar(services, CountdownBar::Place::mainWindow, &window));
        tokens = new TokenListView(services, TokenListView::Place::mainWindow, &window);
        layout->addWidget(tokens);
        window.resize(505, 530);
    }

    ClipboardPasteboard pasteboard;
    TokenUIModel list{&pasteboard};
    TokenTimer timer;
    NativeAlert alert;
    EmptyTokenModel form;
    TokenViewServices services;
    QWidget window;
    TokenListView* tokens = nullptr;
};
