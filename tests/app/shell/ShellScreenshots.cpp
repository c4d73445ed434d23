// Writes PNGs of the main window (also with a change banner) and the drop-down, as the program shows them, in the light
// or the dark palette. Run by scripts/screenshots on a throw-away profile under a private X server with a tray host.
#include "app/device/Device.h"
#include "app/navigation/SidebarMenu.h"
#include "app/shell/AppContext.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/BannerView.h"
#include "app/shell/DropDownWindow.h"
#include "app/shell/MainWindow.h"
#include "app/shell/NotificationSheet.h"
#include "app/shell/OrvaneApp.h"
#include "core/cloud/CKMessage.h"
#include "core/storage/TokenUIModel.h"
#include "core/token/TokenModel.h"
#include "framework/ui/Palette.h"
#include "platform/dispatch/Clock.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEnterEvent>
#include <QStyleFactory>
#include <QSystemTrayIcon>
#include <QTest>
#include <QUrl>
#include <cstdio>

namespace {

bool save(QWidget* widget, const QString& path)
{
    if (!widget || !QTest::qWaitForWindowExposed(widget))
        return false;
    const bool ok = widget->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "failed", qPrintable(path));
    return ok;
}

// A few made-up accounts, so the pictures show a list as a user sees it.
void addSampleTokens(TokenUIModel& tokens)
{
    tokens.loadTokens();
    if (!tokens.tokenListIds().isEmpty())
        return;
    const char* uris[] = {
        "otpauth://totp/Example%20Mail:jo@example.com?secret=JBSWY3DPEHPK3PXP&issuer=Example%20Mail",
        "otpauth://totp/Code%20Host:jo?secret=KRSXG5CTMVRXEZLU&issuer=Code%20Host",
        "otpauth://totp/Bank:jo.doe?secret=MFRGGZDFMZTWQ2LK&issuer=Bank&digits=8",
        "otpauth://totp/Cloud%20Console:admin@example.org?secret=GEZDGNBVGY3TQOJQ&issuer=Cloud%20Console",
    };
    for (const char* uri : uris) {
        const auto reading = TokenModel::fromURL(QUrl(QString::fromLatin1(uri)));
        if (reading) {
            reading->Synchronizable = 0; // the profile keeps the local keychain
            tokens.saveToken(reading.token);
        } else
            std::fprintf(stderr, "sample token refused: %s\n", uri);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    const QStringList args = QApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: %s light|dark OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const bool dark = args.at(1) == u"dark";
    if (dark) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(Palette::qpalette(Theme::dark));
    }
    QDir().mkpath(args.at(2));

    Device device;
    // After the application, which tells the core which keychain is in use.
    OrvaneApp orvane(device);
    addSampleTokens(device.tokens());
    orvane.start(QSystemTrayIcon::isSystemTrayAvailable());
    auto& delegate = orvane.delegate();
    delegate.showMainWindow();
    // The start-up page hands over to the list on a later turn.
    if (!QTest::qWaitFor([] { return SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens; }, 5000))
        std::fprintf(stderr, "the token list did not come up; the picture shows what did\n");
    // Early in a 30-second period, so the codes show in their normal colour rather than as about to expire.
    (void)QTest::qWaitFor([] { return QDateTime::currentSecsSinceEpoch() % 30 < 10; }, 31000);
    const QString theme = args.at(1);
    bool ok = save(delegate.mainWindow(), args.at(2) + QStringLiteral("/main-window-%1.png").arg(theme));
    // A change from another device, in the banner over the list, then with the pointer resting on it.
    CKMessage change(QStringLiteral("B0000000-0000-4000-8000-00000000000B"), QStringLiteral("Laptop"),
                     messageTypes::new_, QStringLiteral("Bank (jo.doe)"), 1, std::nullopt, Clock::system());
    change.updateNotificationText();
    orvane.context().notificationSheet.show(change, 60.0);
    auto* banner = delegate.mainWindow()->findChild<BannerView*>();
    if (!banner || !QTest::qWaitFor([banner] { return banner->height() == BannerController::minFrameHeight; }, 3000))
        std::fprintf(stderr, "the banner did not open\n");
    ok = save(delegate.mainWindow(), args.at(2) + QStringLiteral("/banner-%1.png").arg(theme)) && ok;
    if (banner) {
        QEnterEvent enter(QPointF(40, 20), QPointF(40, 20), QPointF(40, 20));
        QApplication::sendEvent(banner, &enter);
        ok = save(delegate.mainWindow(), args.at(2) + QStringLiteral("/banner-hovered-%1.png").arg(theme)) && ok;
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(banner, &leave);
    }
    delegate.togglePopupWindow(DropDownController::Sender::trayIcon);
    ok = save(delegate.dropDownWindow(), args.at(2) + QStringLiteral("/drop-down-%1.png").arg(theme)) && ok;
    return ok ? 0 : 1;
}
