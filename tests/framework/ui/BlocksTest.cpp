/*
 * Tests the framework's self-drawn UI blocks: the radio group and its binding, mini buttons and
 * their hover and colour rules, modifier captions, link buttons and their eliding titles, info
 * lines and info buttons, mini images and the button that draws nothing of its own. Most tests
 * build real widgets, show them and drive them through the userClick, userKey and userTooltip
 * helpers. Results are then read from callbacks and signal spies, or from grabbed pixels and the
 * texts recorded by paintedTexts. Pixel checks depend on the palette being set on the window
 * before it is shown. Two parameterised suites run one body over rows: title widths, and
 * activation keys across four button kinds.
 */
#include "framework/ui/InfoBlocks.h"
#include "framework/ui/KeySigns.h"
#include "framework/ui/LinkButton.h"
#include "framework/ui/MiniButton.h"
#include "framework/ui/MiniImage.h"
#include "framework/ui/NoInteractionButton.h"
#include "framework/ui/Palette.h"
#include "framework/ui/RadioButton.h"
#include "tests/support/PaintedTexts.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserHover.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitCeiling.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

TEST(RadioBindingTest, ClickChoosesAndEveryOtherButtonEmpties)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    enum class Chain { cloud, local, none };
    // The group is built with Chain::cloud as its value, which is why the cloud button is already
    // checked before any click.
    RadioGroup<Chain> group(Chain::cloud, &window);
    QList<Chain> changes;
    // Records every value onChange reports, so the test can tell that clicking the chosen button
    // reports nothing and that one click on another reports exactly one change.
    group.onChange = [&](const Chain& value) { changes << value; };
    RadioButton* cloud = group.addButton(Chain::cloud, u"Cloud"_s);
    RadioButton* local = group.addButton(Chain::local, u"Local"_s);
    RadioButton* none = group.addButton(Chain::none, u"None"_s);
    for (RadioButton* b : {cloud, local, none})
        layout->addWidget(b);
    window.show();
    EXPECT_TRUE(cloud->isChecked());
    EXPECT_FALSE(local->isChecked());

    // Clicking the chosen one changes nothing, and does not clear its dot.
    ASSERT_TRUE(userClick(cloud));
    EXPECT_TRUE(cloud->isChecked());
    EXPECT_TRUE(changes.isEmpty());

    // Choosing another button moves the value, reports it once, and leaves exactly one checked
    // button among the three.
    ASSERT_TRUE(userClick(local));
    EXPECT_EQ(group.value(), Chain::local);
    EXPECT_EQ(changes, QList<Chain>{Chain::local});
    EXPECT_FALSE(cloud->isChecked());
    EXPECT_TRUE(local->isChecked());
    EXPECT_FALSE(none->isChecked());

    // Keyboard: Space on a focused button chooses it too.
    none->setFocus();
    // Focus is set first so the key goes to the button a keyboard user would be on.
    ASSERT_TRUE(userKey(none, Qt::Key_Space));
    EXPECT_EQ(group.value(), Chain::none);
    EXPECT_FALSE(local->isChecked());

    // A value set from outside moves the dot.
    group.setValue(Chain::cloud);
    EXPECT_TRUE(cloud->isChecked());
    EXPECT_FALSE(none->isChecked());
}

TEST(RadioBindingTest, NotSelectedNeverWrites)
{
    int value = 3;
    // With notSelected the bound value is left alone, so 3 stays 3. state() reports selected
    // because the bound value 3 equals the button's value 3. Writing with selected then stores the
    // button's value, 7.
    RadioBinding<int>::write(value, 7, RadioButtonState::notSelected);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(RadioBinding<int>::state(value, 3), RadioButtonState::selected);
    RadioBinding<int>::write(value, 7, RadioButtonState::selected);
    EXPECT_EQ(value, 7);
}

TEST(MiniButtonTest, ClickInvertsHoverAndRunsTheAction)
{
    // Hover follows how the click came. If it happened under the pointer (enter, click), the
    // highlight drops. If it came with the pointer away (leave, click), the highlight turns on and
    // stays until the next leave.
    MiniButtonState state;
    state.enter();
    state.click();
    EXPECT_FALSE(state.hover()); // clicked under the pointer: highlight dropped
    state.leave();
    state.click();
    EXPECT_TRUE(state.hover()); // activated without the pointer: highlight on until it leaves
    state.leave();
    EXPECT_FALSE(state.hover());

    const QColor accent(0x2F, 0x7C, 0xF6);
    // While hovered the badge is the accent colour unchanged. Otherwise it is the given colour
    // with its alpha scaled, so opaque red at 0.4 gives alpha 1.0 × 0.4 = 0.4.
    EXPECT_EQ(MiniButtonState::badgeColor(true, Qt::red, 0.4, accent), accent);
    EXPECT_EQ(MiniButtonState::badgeColor(false, Qt::red, 0.4, accent).alphaF(), QColor(Qt::red).alphaF() * 0.4f);
    // While hovered the symbol turns white whatever colour is passed; otherwise the passed colour
    // is kept.
    EXPECT_EQ(MiniButtonState::symbolColor(true, Qt::black), QColor(Qt::white));
    EXPECT_EQ(MiniButtonState::symbolColor(false, Qt::black), QColor(Qt::black));

    int runs = 0;
    // The action runs once for the mouse click and once for Return, so runs must end at 2.
    MiniButton button(u"plus"_s, u"Add"_s, {u"token.background"_s, 1, u"button.std.bottom"_s, 0.4}, [&] { ++runs; });
    button.resize(button.sizeHint());
    button.show();
    ASSERT_TRUE(userClick(&button));
    button.setFocus();
    ASSERT_TRUE(userKey(&button, Qt::Key_Return));
    EXPECT_EQ(runs, 2);
}

TEST(MiniButtonTest, PopOverShowsItsShortcutInTheTopTrailingCorner)
{
    // With an empty key sequence no caption label is made at all, so caption() is null rather than
    // an empty label.
    std::unique_ptr<MiniButton> without(MiniButton::popOver(u"plus"_s, u"Add"_s, QKeySequence(), {}));
    EXPECT_EQ(without->caption(), nullptr);

    std::unique_ptr<MiniButton> with(
        MiniButton::popOver(u"gearshape"_s, u"Settings"_s, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), {}));
    ASSERT_NE(with->caption(), nullptr);
    EXPECT_EQ(with->caption()->text(), u"Ctrl+Shift+O"_s);
    with->resize(200, 50);
    with->show();
    // geometry().right() is the last pixel column, so right() + 1 is the caption's outer edge. At
    // width 200 it must sit at 195, 5 px in from the trailing side, and 2 px below the top.
    EXPECT_EQ(with->caption()->geometry().right() + 1, 200 - 5);
    EXPECT_EQ(with->caption()->geometry().top(), 2);
}

TEST(KeySignsTest, ModifiersReadAsOnThisDesktop)
{
    // Modifiers read as words, and the caption lists them in the fixed order Ctrl, Alt, Shift
    // before the key.
    EXPECT_EQ(unicode::command(), u"Ctrl"_s);
    EXPECT_EQ(unicode::option(), u"Alt"_s);
    EXPECT_EQ(unicode::shift(), u"Shift"_s);
    EXPECT_EQ(shortcutCaption(QKeySequence(Qt::SHIFT | Qt::ALT | Qt::CTRL | Qt::Key_O)), u"Ctrl+Alt+Shift+O"_s);
}

TEST(LinkButtonTest, OpensOnlyValidAddresses)
{
    QList<QUrl> opened;
    // Records each URL it is handed and reports success, so the test can see which clicks reached
    // an opener.
    auto opener = [&](const QUrl& url) {
        opened << url;
        return true;
    };
    std::unique_ptr<LinkButton> good(
        LinkButton::openingUrl(u"See"_s, u"the site"_s, u"https://example.org/a"_s, nullptr, opener));
    std::unique_ptr<LinkButton> bad(
        LinkButton::openingUrl(QString(), u"broken"_s, u"not an address"_s, nullptr, opener));
    for (LinkButton* link : {good.get(), bad.get()}) {
        link->show();
        // Waits until the window is exposed so the click lands on a mapped widget.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(link, waitCeilingMs));
        ASSERT_TRUE(userClick(link->title()));
    }
    // Both titles were clicked, but only the valid address reached the opener; "not an address"
    // was not passed on.
    EXPECT_EQ(opened, QList<QUrl>{QUrl(u"https://example.org/a"_s)});
    // Without leading text the row starts with the link itself.
    EXPECT_EQ(bad->title()->x(), 0);
}

// One width case: name gives the test its readable suffix, windowWidth fixes the row's width, and
// cut says whether the title must be elided.
struct LinkRoomRow
{
    ORVANE_ROW_NAME(LinkRoomRow)
    const char* name;
    int windowWidth;
    bool cut;
};

class LinkTitleRoomTest : public testing::TestWithParam<LinkRoomRow>
{
};

// A title its row cannot hold paints what fits and "…" inside its own width, and the whole title comes up under a
// resting pointer; one the row holds paints whole. Read from the painting: a title that computed the right cut and
// painted another text would pass a check of what it computed.
TEST_P(LinkTitleRoomTest, PaintsWhatFitsAndShowsTheWholeTitleUnderThePointer)
{
    const LinkRoomRow& row = GetParam();
    const QString title = u"the answers to Frequently Asked Questions & Tips"_s;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* link = new LinkButton(u"Read"_s, title, {}, &window);
    layout->addWidget(link);
    // A fixed width of 600 lets the row hold the whole title, while 220 forces it to be cut.
    window.setFixedWidth(row.windowWidth);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, waitCeilingMs));
    LinkTitle* shown = link->title();

    // Exactly one painted text is expected; a title drawn in pieces or drawn twice fails here.
    const QList<PaintedText> painted = paintedTexts(shown);
    ASSERT_EQ(painted.size(), 1);
    const PaintedText& text = painted.first();
    EXPECT_GE(text.box.left(), 0);
    // The half pixel allows for fractional text boxes at the right edge.
    EXPECT_LE(text.box.right(), shown->width() + 0.5)
        << '"' << text.text.toStdString() << "\" painted " << text.box.right() << " px wide in " << shown->width();
    if (!row.cut) {
        EXPECT_EQ(text.text, title);
        return;
    }
    ASSERT_TRUE(text.text.endsWith(QChar(u'\u2026'))) << '"' << text.text.toStdString() << "\" is cut without \"…\"";
    // After the ellipsis is dropped, what remains must be a non-empty prefix of the title, so "…"
    // alone does not pass.
    const QString kept = text.text.chopped(1);
    EXPECT_FALSE(kept.isEmpty()) << "room for more than the \"…\"";
    EXPECT_TRUE(title.startsWith(kept)) << '"' << kept.toStdString() << "\" is not the title's beginning";
    // A cut title must show the full title as its tooltip under a resting pointer.
    EXPECT_EQ(userTooltip(shown), title);
}

INSTANTIATE_TEST_SUITE_P(Rooms, LinkTitleRoomTest,
                         testing::Values(LinkRoomRow{"WideEnough", 600, false}, LinkRoomRow{"Narrow", 220, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InfoBlocksTest, LinesKeepTheSizeOfWhenTheyWereMade)
{
    InfoPageConfig config;
    // No body size is set in config yet, so the line has no font size of its own and uses the
    // callout font's size.
    InfoLine before(18, u"key"_s, u"Before"_s, nullptr, false, nullptr, config);
    EXPECT_FALSE(before.fontSize().has_value());
    EXPECT_EQ(before.font().pointSizeF(), InfoPageConfig::calloutFont().pointSizeF());

    const QFont title(u"Sans"_s, 20);
    // After set(title, 12), lines made from then on take size 12. The earlier line still has none,
    // so the config is read only when a line is built.
    config.set(title, 12);
    InfoLine after(18, u"key"_s, u"After"_s, nullptr, false, nullptr, config);
    EXPECT_EQ(after.fontSize(), 12);
    EXPECT_EQ(after.font().pointSizeF(), 12);
    EXPECT_FALSE(before.fontSize().has_value());

    // Calling set with only a font keeps bodySize at 12 and replaces only the title font.
    config.set(QFont(u"Sans"_s, 22));
    EXPECT_EQ(config.bodySize, 12); // no size given: only the header font changes
    EXPECT_EQ(config.titleFont.pointSize(), 22);
}

TEST(InfoBlocksTest, LineShowsMarkerSymbolOrIndentation)
{
    InfoPageConfig config;
    // When the boolean is true, the first string is shown as a text marker ("2.") and no MiniImage
    // is made.
    InfoLine bullet(16, u"2."_s, u"Text"_s, nullptr, true, nullptr, config);
    auto* marker = bullet.findChild<QLabel*>(u"infoLineMarker"_s);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->text(), u"2."_s);
    EXPECT_EQ(bullet.findChild<MiniImage*>(), nullptr);

    // When the boolean is false, the first string names the symbol of a MiniImage.
    InfoLine symbol(16, u"key"_s, u"Text"_s, nullptr, false, nullptr, config);
    ASSERT_NE(symbol.findChild<MiniImage*>(), nullptr);
    EXPECT_EQ(symbol.findChild<MiniImage*>()->symbol(), u"key"_s);

    // With an empty symbol and text and a sub-view given, neither the text label nor the image
    // exists. The sub-view is the only QLabel.
    InfoLine indent(16, QString(), QString(), new QLabel(u"sub"_s), false, nullptr, config);
    EXPECT_EQ(indent.findChild<QLabel*>(u"infoLineText"_s), nullptr); // empty text: only the sub-view
    EXPECT_EQ(indent.findChild<MiniImage*>(), nullptr);
    EXPECT_EQ(indent.findChildren<QLabel*>().size(), 1);
}

TEST(InfoBlocksTest, InfoButtonHoverTurnsAccentAndClickRuns)
{
    int runs = 0;
    QWidget window;
    window.setPalette(Palette::qpalette(Theme::light));
    auto* layout = new QVBoxLayout(&window);
    auto* button = new InfoButton(u"person"_s, 20, u"Terms"_s, u"You accept"_s, [&] { ++runs; });
    layout->addWidget(button);
    window.resize(300, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, waitCeilingMs));
    // A point 12 px in from the trailing edge at mid-height. Its colour must be token.background
    // at rest and accent while hovered.
    const QPoint probe(button->width() - 12, button->height() / 2);
    EXPECT_EQ(button->grab().toImage().pixel(probe), Palette::color(u"token.background", Theme::light).rgb());

    // The enter event is sent directly rather than by moving the pointer, so the test does not
    // depend on the real cursor position.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(button, &enter);
    EXPECT_TRUE(button->isHovering());
    EXPECT_EQ(button->grab().toImage().pixel(probe), Palette::color(u"accent", Theme::light).rgb());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_FALSE(button->isHovering());

    ASSERT_TRUE(userClick(button));
    EXPECT_EQ(runs, 1);
}

TEST(MiniImageTest, TakesEightPointsMoreThanItsSymbol)
{
    // A symbol of size 20 gives a 28 × 28 widget, 8 points larger than the symbol.
    MiniImage image(u"lock.fill"_s, 20);
    EXPECT_EQ(image.size(), QSize(28, 28));
    image.show();
    const QImage pixels = image.grab().toImage();
    // Only the window's background outside the top leading 20 x 20, and the symbol inside it.
    const QRgb background = pixels.pixel(27, 27);
    bool drawnOutside = false;
    bool drawnInside = false;
    for (int y = 0; y < 28; ++y) {
        for (int x = 0; x < 28; ++x) {
            const bool differs = pixels.pixel(x, y) != background;
            (x >= 20 || y >= 20 ? drawnOutside : drawnInside) |= differs;
        }
    }
    EXPECT_FALSE(drawnOutside);
    EXPECT_TRUE(drawnInside);
}

TEST(NoInteractionButtonTest, LooksTheSameWhilePressedAndRunsOnClick)
{
    QWidget window;
    window.setPalette(Palette::qpalette(Theme::dark));
    auto* layout = new QVBoxLayout(&window);
    auto* button = new NoInteractionButton;
    button->setFocusPolicy(Qt::NoFocus); // the focus ring is the one thing it draws
    auto* content = new QLabel(u"About Orvane"_s);
    button->setContent(content);
    layout->addWidget(button);
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, waitCeilingMs));
    const QImage released = button->grab().toImage();
    // Holding the button down must leave the grab identical to the released one, pixel for pixel.
    button->setDown(true);
    EXPECT_EQ(button->grab().toImage(), released);
    button->setDown(false);
    // A click on the content, which fills the button, is the button's click.
    ASSERT_TRUE(userClick(button));
    EXPECT_EQ(clicks, 1);
    // Focus is turned back on so the Return key can reach the button.
    button->setFocusPolicy(Qt::StrongFocus);
    button->setFocus();
    ASSERT_TRUE(userKey(button, Qt::Key_Return));
    EXPECT_EQ(clicks, 2);
}

// One key case: key is the key sent to each button, and clicks says whether it should activate
// them.
struct ActivationKeyRow
{
    const char* name;
    ORVANE_ROW_NAME(ActivationKeyRow)
    Qt::Key key;
    bool clicks;
};

class KitButtonKeyTest : public testing::TestWithParam<ActivationKeyRow>
{
};

// The self-drawn buttons share their key handling; one that lost it would leave its action to the mouse alone.
TEST_P(KitButtonKeyTest, EveryKitButtonClicksOnlyOnTheActivationKeys)
{
    const ActivationKeyRow& row = GetParam();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    int mini = 0;
    int info = 0;
    auto* miniButton =
        new MiniButton(u"plus"_s, u"Add"_s, {u"token.background"_s, 1, u"button.std.bottom"_s, 0.4}, [&] { ++mini; });
    auto* infoButton = new InfoButton(u"plus"_s, 20, u"Line"_s, u"Second"_s, [&] { ++info; });
    auto* link = new LinkTitle(u"Open"_s);
    auto* plain = new NoInteractionButton;
    for (QWidget* w : std::initializer_list<QWidget*>{miniButton, infoButton, link, plain})
        layout->addWidget(w);
    // LinkTitle and NoInteractionButton take no action callback, so their clicked signals are
    // counted with spies.
    QSignalSpy linkClicks(link, &QAbstractButton::clicked);
    QSignalSpy plainClicks(plain, &QAbstractButton::clicked);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, waitCeilingMs));

    // Each widget receives the key once while focused. Each counter must therefore end at 1 for an
    // activation key and at 0 otherwise.
    for (QWidget* w : std::initializer_list<QWidget*>{miniButton, infoButton, link, plain}) {
        w->setFocus();
        ASSERT_TRUE(userKey(w, row.key));
    }
    const int expected = row.clicks ? 1 : 0;
    EXPECT_EQ(mini, expected);
    EXPECT_EQ(info, expected);
    EXPECT_EQ(linkClicks.count(), expected);
    EXPECT_EQ(plainClicks.count(), expected);
}

// Return, Enter and Space are expected to activate; Escape and a letter are not.
INSTANTIATE_TEST_SUITE_P(Keys, KitButtonKeyTest,
                         testing::Values(ActivationKeyRow{"Return", Qt::Key_Return, true},
                                         ActivationKeyRow{"Enter", Qt::Key_Enter, true},
                                         ActivationKeyRow{"Space", Qt::Key_Space, true},
                                         ActivationKeyRow{"Escape", Qt::Key_Escape, false},
                                         ActivationKeyRow{"Letter", Qt::Key_A, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
