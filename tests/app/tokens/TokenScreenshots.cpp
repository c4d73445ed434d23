// Pictures of the token views in light and dark, for a person to look at; not run by default.
// Run: test_token_views --gtest_also_run_disabled_tests --gtest_filter='*Screenshots*'; PNGs land in the build tree.
#include "app/tokens/AddTokenView.h"
#include "app/tokens/AdvancedOptionsView.h"
#include "app/tokens/CountdownBar.h"
#include "app/tokens/DropDownTokenList.h"
#include "app/tokens/EditTokenView.h"
#include "app/tokens/FormField.h"
#include "app/tokens/TokenListView.h"
#include "framework/ui/Palette.h"
#include "tests/app/tokens/TokenViewFixture.h"
#include "tests/support/WaitCeiling.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Adds one helper that puts a view on screen in the chosen theme and saves a picture of it, so the
// test body only builds and arranges widgets.
class TokenScreenshots : public TokenViewFixture
{
protected:
    // Sets the application-wide palette before the widget is shown, so it paints in that theme.
    // Waits for the window to be exposed, but no longer than waitCeilingMs. Then saves the grab as
    // screenshots/<name>-<light|dark>.png, relative to the working directory; mkpath also succeeds
    // when the folder already exists.
    void shoot(QWidget& widget, const QString& name, bool dark)
    {
        QApplication::setPalette(Palette::qpalette(dark ? Theme::dark : Theme::light));
        widget.show();
        // Making the widget the active window lets it paint with the palette's active colour group
        // rather than the inactive one.
        QApplication::setActiveWindow(&widget);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget, waitCeilingMs));
        QCoreApplication::processEvents();
        QDir().mkpath(QStringLiteral("screenshots"));
        widget.grab().save(
            QStringLiteral("screenshots/%1-%2.png").arg(name, dark ? QStringLiteral("dark") : QStringLiteral("light")));
    }
};

TEST_F(TokenScreenshots, DISABLED_Screenshots)
{
    // The Fusion style draws the same on every platform, so pictures from different machines can
    // be compared.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The last argument gives each token its row, 0 to 3, which sets the order the list shows them
    // in.
    store(QStringLiteral("GitHub"), QStringLiteral("alice@example.com"), QStringLiteral("GEZDGNBVGY3TQOJQ"), 0);
    store(QStringLiteral("Example Bank"), QStringLiteral("alice"), QStringLiteral("MFRGGZDFMZTWQ2LK"), 1);
    store(QStringLiteral("Mail"), QStringLiteral("alice.smith@mail.example"), QStringLiteral("ONSWG4TFOQ"), 2);
    store(QStringLiteral("Cloud Console"), QStringLiteral("ops"), QStringLiteral("GEYTEMZUGU3DO"), 3);
    list.loadTokens();
    // Selects the second listed token so that one picture holds a selected row.
    list.selectToken(list.tokenListIds().at(1));
    timer.start();
    clock.advance(2.0);
    for (bool dark : {false, true}) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(8, 6, 8, 0);
        layout->addWidget(new CountdownBar(services, TokenPlace::mainWindow, &window));
        auto* tokens = new TokenListView(services, TokenPlace::mainWindow, &window);
        layout->addWidget(tokens);
        window.resize(380, 420);
        shoot(window, QStringLiteral("token-list"), dark);

        // Rounding up to a multiple of 30 gives the end of the current cycle; the target is 3.5 s
        // before it, and the next line adds 1 s, leaving 2.5 s. For example, now = 1,700,000,022
        // gives an end of 1,700,000,040, so the clock goes to 36.5 and then to 37.5.
        clock.advanceTo(std::ceil(clock.now() / 30.0) * 30.0 - 3.5); // the red seconds
        clock.advance(1.0);
        shoot(window, QStringLiteral("token-list-red"), dark);
        // Carries the clock 1.5 s into the next cycle, past the red seconds, before the remaining
        // pictures and the next theme.
        clock.advance(4.0);

        QWidget drop;
        auto* dropLayout = new QVBoxLayout(&drop);
        dropLayout->setContentsMargins(0, 0, 0, 8);
        // The views read preferences through the fixture's map, so this is set before the
        // drop-down is built.
        prefs.insert(QStringLiteral("toolbarSmallTokens"), true);
        auto* dropTokens = new DropDownTokenList(services, {}, &drop);
        dropTokens->setProgressShown(true);
        dropLayout->addWidget(dropTokens);
        drop.resize(280, 330);
        shoot(drop, QStringLiteral("drop-down-compact"), dark);

        {
            AddTokenView add(services);
            // Tied to the theme, so the light and dark pictures show the two states of this
            // preference.
            prefs.insert(QStringLiteral("iCloudEnabled"), dark);
            add.resize(480, 420);
            QTest::keyClicks(add.issuerField()->edit(), QStringLiteral("Example"));
            QTest::keyClicks(add.usernameField()->edit(), QStringLiteral("alice"));
            // Typed key by key, with a blank and lower case, as a user would enter a secret.
            QTest::keyClicks(add.secretField()->edit(), QStringLiteral("jbsw y3dp"));
            add.findChild<AdvancedOptionsView*>()->setShown(true);
            shoot(add, QStringLiteral("add-token"), dark);
        }
        {
            EditTokenView edit(services);
            edit.resize(480, 460);
            shoot(edit, QStringLiteral("edit-token"), dark);
        }
    }
    timer.stop();
}

} // namespace
