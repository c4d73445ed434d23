// Pictures of the token views in light and dark, for a person to look at; not run by default.
// Run: test_token_views --gtest_also_run_disabled_tests --gtest_filter='*Screenshots*'; PNGs land in the build tree.
#include "app/tokens/AddTokenView.h"
#include "app/tokens/AdvancedOptionsView.h"
#include "app/tokens/CountdownBar.h"
#include "app/tokens/EditTokenView.h"
#include "app/tokens/FormField.h"
#include "app/tokens/TokenListView.h"
#include "tests/app/tokens/TokenViewFixture.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>

namespace {

QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x25, 0x25, 0x28));
    p.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xea));
    p.setColor(QPalette::Base, QColor(0x1c, 0x1c, 0x1f));
    p.setColor(QPalette::AlternateBase, QColor(0x30, 0x30, 0x34));
    p.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xea));
    p.setColor(QPalette::Button, QColor(0x35, 0x35, 0x39));
    p.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xea));
    p.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0xa0));
    p.setColor(QPalette::Highlight, QColor(0x3b, 0x7b, 0xe3));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x6c, 0xa6, 0xff));
    return p;
}

class TokenScreenshots : public TokenViewFixture
{
protected:
    void shoot(QWidget& widget, const QString& name, bool dark)
    {
        QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
        widget.show();
        QApplication::setActiveWindow(&widget);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
        QCoreApplication::processEvents();
        QDir().mkpath(QStringLiteral("screenshots"));
        widget.grab().save(
            QStringLiteral("screenshots/%1-%2.png").arg(name, dark ? QStringLiteral("dark") : QStringLiteral("light")));
    }
};

TEST_F(TokenScreenshots, DISABLED_Screenshots)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    store(QStringLiteral("GitHub"), QStringLiteral("alice@example.com"), QStringLiteral("GEZDGNBVGY3TQOJQ"), 0);
    store(QStringLiteral("Example Bank"), QStringLiteral("alice"), QStringLiteral("MFRGGZDFMZTWQ2LK"), 1);
    store(QStringLiteral("Mail"), QStringLiteral("alice.smith@mail.example"), QStringLiteral("ONSWG4TFOQ"), 2);
    store(QStringLiteral("Cloud Console"), QStringLiteral("ops"), QStringLiteral("GEYTEMZUGU3DO"), 3);
    list.loadTokens();
    list.selectToken(list.tokenListIds().at(1));
    timer.start();
    clock.advance(2.0);
    for (bool dark : {false, true}) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(8, 6, 8, 0);
        layout->addWidget(new CountdownBar(services, CountdownBar::Place::mainWindow, &window));
        auto* tokens = new TokenListView(services, TokenListView::Place::mainWindow, &window);
        layout->addWidget(tokens);
        window.resize(380, 420);
        shoot(window, QStringLiteral("token-list"), dark);

        clock.advanceTo(std::ceil(clock.now() / 30.0) * 30.0 - 3.5); // the red seconds
        clock.advance(1.0);
        shoot(window, QStringLiteral("token-list-red"), dark);
        clock.advance(4.0);

        QWidget drop;
        auto* dropLayout = new QVBoxLayout(&drop);
        dropLayout->setContentsMargins(6, 6, 6, 0);
        dropLayout->addWidget(new CountdownBar(services, CountdownBar::Place::dropDown, &drop));
        prefs.insert(QStringLiteral("toolbarSmallTokens"), true);
        dropLayout->addWidget(new TokenListView(services, TokenListView::Place::dropDown, &drop));
        drop.resize(360, 360);
        shoot(drop, QStringLiteral("drop-down-compact"), dark);

        {
            AddTokenView add(services);
            prefs.insert(QStringLiteral("iCloudEnabled"), dark);
            add.resize(480, 420);
            QTest::keyClicks(add.issuerField()->edit(), QStringLiteral("Example"));
            QTest::keyClicks(add.usernameField()->edit(), QStringLiteral("alice"));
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
