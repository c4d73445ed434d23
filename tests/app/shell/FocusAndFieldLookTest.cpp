// Where the keyboard is, and where a field is, in the program as it is assembled, measured on screenshots under the
// kit's palettes and a desktop's dark one: every input box shows its edge on the window without focus, and every
// focusable control of the windows shows focus by one ring that stands out from what surrounds it, next to a blue
// fill, or around one, as much as on the window.
#include "app/navigation/SidebarMenu.h"
#include "app/navigation/SidebarMenuItems.h"
#include "app/preferences/PrefsPages.h"
#include "app/preferences/SegmentedPicker.h"
#include "framework/preferences/PasswordDialog.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "framework/ui/CustomTextField.h"
#include "framework/ui/InputField.h"
#include "framework/ui/Palette.h"
#include "tests/app/shell/DesktopPalettes.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/app/shell/UserPrefsPages.h"
#include "tests/support/StoppedClock.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/UserPick.h"
#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const PaletteCase kFieldPalettes[] = {
    {"KitLight", [] { return Palette::qpalette(Theme::light); }},
    {"KitDark", [] { return Palette::qpalette(Theme::dark); }},
    {"DesktopBreezeDark", breezeDarkAsQtReadsIt},
};

constexpr double kNonText = 3.0;

bool near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// A pixel the edge of a line of `line` on `backdrop` blends into.
bool blendOf(const QColor& pixel, const QColor& line, const QColor& backdrop)
{
    for (int step = 0; step <= 16; ++step) {
        const float t = step / 16.0f;
        const QColor mix = QColor::fromRgbF(line.redF() * t + backdrop.redF() * (1 - t),
                                            line.greenF() * t + backdrop.greenF() * (1 - t),
                                            line.blueF() * t + backdrop.blueF() * (1 - t));
        if (near(pixel, mix, 12))
            return true;
    }
    return false;
}

QRect inWindow(QWidget* widget, QWidget* window)
{
    return {widget->mapTo(window, QPoint(0, 0)), widget->size()};
}

QWidget* sidebarRow(sidebarMenuItems page)
{
    return RunningApp::find(QStringLiteral("sidebar.") + QString::number(SidebarMenuItems::rawValue(page)));
}

// One side of a ring, read along a line that crosses it from outside inward.
struct Crossing
{
    int width = 0;
    double outside = 0;
    double inside = 0;
};

// What focus adds around one control: the colour most of the change shows, how much of the change is something
// else than that colour and its soft edges, how much of the control's own look it changes, and the ring at the
// middle of each side.
struct FocusLook
{
    QColor colour;
    int changed = 0;
    int other = 0;
    int ownLook = 0;
    std::vector<Crossing> sides;
};

// Starts well outside the ring; a neighbour filled in the ring's colour (a chosen segment) is passed over.
Crossing cross(const QImage& shot, QPoint from, QPoint step, int steps, const QColor& ring)
{
    Crossing c;
    QPoint p = from;
    int i = 0;
    while (i < steps && near(shot.pixelColor(p), ring, 24)) {
        p += step;
        ++i;
    }
    const int start = i;
    while (i < steps && !near(shot.pixelColor(p), ring, 24)) {
        p += step;
        ++i;
    }
    if (i == start || i == steps)
        return c;
    const QColor outside = shot.pixelColor(p - step);
    while (i < steps && near(shot.pixelColor(p), ring, 24)) {
        p += step;
        ++i;
        ++c.width;
    }
    c.outside = Palette::contrast(ring, outside);
    c.inside = Palette::contrast(ring, shot.pixelColor(p));
    return c;
}

FocusLook focusLook(QWidget* window, QWidget* control, QWidget* elsewhere)
{
    // Tabbed to, as a keyboard user reaches it, round the window's chain at most.
    const auto focusOn = [window](QWidget* widget) {
        for (int presses = 0; presses < 80 && !hasKeyboard(widget); ++presses)
            if (auto pressed = userKeyIn(window, Qt::Key_Tab); !pressed) {
                ADD_FAILURE() << pressed.message();
                return false;
            }
        const bool got = QTest::qWaitFor([widget] { return widget->hasFocus(); }, waitCeilingMs);
        EXPECT_TRUE(got) << widget->objectName().toStdString() << " takes no focus from Tab";
        return got;
    };
    if (!focusOn(elsewhere))
        return {};
    const QImage before = window->grab().toImage();
    if (!focusOn(control))
        return {};
    const QImage after = window->grab().toImage();
    EXPECT_EQ(after.devicePixelRatio(), 1.0);

    const QColor backdrop = window->palette().color(QPalette::Window);
    const QRect own = inWindow(control, window);
    const QRect area = inWindow(control, window).adjusted(-8, -8, 8, 8) & after.rect();
    QHash<QRgb, int> counts;
    QList<QPoint> changed;
    FocusLook look;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // A gap filled with the window colour is part of the ring's look, not a second look; neither are slight
            // shifts where it meets a control's soft edge.
            if (distance(before.pixelColor(x, y), after.pixelColor(x, y)) > 48 &&
                !near(after.pixelColor(x, y), backdrop, 2)) {
                changed.append({x, y});
                ++counts[after.pixel(x, y)];
            }
        }
    }
    look.changed = static_cast<int>(changed.size());
    if (changed.isEmpty())
        return look;
    QRgb most = counts.cbegin().key();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(most))
            most = it.key();
    look.colour = QColor(most);
    // The ring itself may cross the control's rect where its shape leaves a corner or a neighbouring tab.
    for (const QPoint& p : changed) {
        if (blendOf(after.pixelColor(p), look.colour, backdrop))
            continue;
        ++look.other;
        if (own.contains(p) && !near(before.pixelColor(p), backdrop, 2))
            ++look.ownLook;
    }
    // Crossed at the middle of the ring's own sides: a check box's ring ends with its label, short of the box's
    // width.
    QRect ring;
    for (const QPoint& p : changed)
        ring |= QRect(p, QSize(1, 1));
    const QRect around = ring.adjusted(-2, -2, 2, 2) & after.rect();
    const QPoint middle = around.center();
    look.sides = {cross(after, {around.left(), middle.y()}, {1, 0}, around.width() / 2, look.colour),
                  cross(after, {around.right(), middle.y()}, {-1, 0}, around.width() / 2, look.colour),
                  cross(after, {middle.x(), around.top()}, {0, 1}, around.height() / 2, look.colour),
                  cross(after, {middle.x(), around.bottom()}, {0, -1}, around.height() / 2, look.colour)};
    return look;
}

class FocusAndFieldLook : public ::testing::TestWithParam<PaletteCase>
{
protected:
    void SetUp() override
    {
        m_saved = QApplication::palette();
        QApplication::setPalette(GetParam().make());
        m_app = std::make_unique<RunningApp>(RunningApp::Options{.localTokens = 1, .clock = &m_clock});
        ASSERT_NE(m_app->mainWindow(), nullptr);
        WAIT_UNTIL(m_app->mainWindow()->isActiveWindow() &&
                   SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
    }
    void TearDown() override
    {
        m_app.reset();
        QApplication::setPalette(m_saved);
    }

    QWidget* openPreferences(prefsSwitcher page)
    {
        if (auto opened = userOpenPreferences(*m_app); !opened) {
            ADD_FAILURE() << opened.message();
            return nullptr;
        }
        QWidget* prefs = nullptr;
        if (!QTest::qWaitFor([&] { return (prefs = RunningApp::find(QStringLiteral("prefsWindow"))) != nullptr; },
                             waitCeilingMs))
            return nullptr;
        prefs->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([prefs] { return prefs->isActiveWindow(); }, waitCeilingMs));
        if (auto clicked = userClick(RunningApp::find(PrefsPages::buttonName(page))); !clicked) {
            ADD_FAILURE() << clicked.message();
            return nullptr;
        }
        return prefs;
    }

    void openAddForm()
    {
        ASSERT_TRUE(userOpenPage(*m_app, sidebarMenuItems::addToken));
        WAIT_UNTIL(RunningApp::find<CustomTextField>(QStringLiteral("issuerField")) &&
                   RunningApp::find<CustomTextField>(QStringLiteral("issuerField"))->hasFocus());
    }

    // Every control shows the same ring: one colour, as wide, standing out on both sides at each side's middle, and
    // nothing else of focus around it.
    void expectOneRing(QWidget* window, const QList<QWidget*>& controls, QWidget* elsewhere)
    {
        std::optional<QColor>& first = m_ring;
        for (QWidget* control : controls) {
            const std::string name = control->objectName().toStdString();
            const FocusLook look = focusLook(window, control, elsewhere);
            ASSERT_GT(look.changed, 0) << name << ": focus does not show";
            EXPECT_LE(look.other, look.changed / 10) << name << ": focus shows in more than one colour";
            EXPECT_LE(look.ownLook, 8) << name << ": focus changes the control's own look too";
            if (!first)
                first = look.colour;
            EXPECT_TRUE(near(look.colour, *first, 3)) << name << ": ring " << look.colour.name().toStdString()
                                                      << ", first control's " << first->name().toStdString();
            for (size_t side = 0; side < look.sides.size(); ++side) {
                const Crossing& c = look.sides[side];
                EXPECT_EQ(c.width, 2) << name << " side " << side;
                EXPECT_GE(c.outside, kNonText) << name << " side " << side << ": ring on what lies outside";
                EXPECT_GE(c.inside, kNonText) << name << " side " << side << ": ring on what lies inside";
            }
        }
    }

    QPalette m_saved;
    // The token's code and countdown stand still between the shots before and after a focus move.
    StoppedClock m_clock{1'700'000'012.0};
    std::unique_ptr<RunningApp> m_app;
    std::optional<QColor> m_ring;
};

TEST_P(FocusAndFieldLook, UnfocusedFieldsShowTheirEdgeAndTheFocusedOneItsAccent)
{
    openAddForm();
    QWidget* window = m_app->mainWindow();
    const QImage shot = window->grab().toImage();
    // The strongest of the box's first pixels against the window just outside it, at the middle of its left and top
    // sides.
    const auto edge = [&shot](const QRect& box) {
        double left = 1;
        double top = 1;
        for (int i = 0; i < 2; ++i) {
            left = std::max(left, Palette::contrast(shot.pixelColor(box.left() + i, box.center().y()),
                                                    shot.pixelColor(box.left() - 3, box.center().y())));
            top = std::max(top, Palette::contrast(shot.pixelColor(box.center().x(), box.top() + i),
                                                  shot.pixelColor(box.center().x(), box.top() - 3)));
        }
        return std::min(left, top);
    };
    for (const char* name : {"usernameField", "secretField"}) {
        auto* edit = RunningApp::find<CustomTextField>(QString::fromLatin1(name));
        ASSERT_TRUE(edit && qobject_cast<InputField*>(edit->parentWidget())) << name;
        EXPECT_GE(edge(inWindow(edit->parentWidget(), window)), kNonText) << name;
    }
    auto* issuer = RunningApp::find<CustomTextField>(QStringLiteral("issuerField"));
    const QRect box = inWindow(issuer->parentWidget(), window);
    EXPECT_TRUE(near(shot.pixelColor(box.left(), box.center().y()), Palette::color(u"accent", window), 40))
        << "the focused field's edge";

    // The text box of the Preferences, unfocused.
    QWidget* prefs = openPreferences(prefsSwitcher::messages);
    ASSERT_NE(prefs, nullptr);
    auto* field = RunningApp::find<InputField>(QStringLiteral("displayNameField"));
    WAIT_UNTIL(field && field->isVisible());
    field->editor()->clearFocus();
    WAIT_UNTIL(!field->editor()->hasFocus());
    const QImage prefsShot = prefs->grab().toImage();
    const QRect fieldBox = inWindow(field, prefs);
    EXPECT_GE(Palette::contrast(prefsShot.pixelColor(fieldBox.left(), fieldBox.center().y()),
                                prefsShot.pixelColor(fieldBox.left() - 3, fieldBox.center().y())),
              kNonText)
        << "Preferences text box";

    // A plain text box the style draws: the login check's password prompt, unfocused.
    PasswordDialog prompt(QStringLiteral("owner"), window);
    prompt.open();
    auto* password = prompt.findChild<QLineEdit*>(QStringLiteral("passwordField"));
    ASSERT_NE(password, nullptr);
    WAIT_UNTIL(prompt.isVisible());
    password->clearFocus();
    WAIT_UNTIL(!password->hasFocus());
    const QImage promptShot = prompt.grab().toImage();
    const QRect passwordBox = inWindow(password, &prompt);
    EXPECT_GE(Palette::contrast(promptShot.pixelColor(passwordBox.left(), passwordBox.center().y()),
                                promptShot.pixelColor(passwordBox.left() - 3, passwordBox.center().y())),
              kNonText)
        << "password box";
}

TEST_P(FocusAndFieldLook, EveryControlOfTheAddFormShowsOneRing)
{
    openAddForm();
    // Filled in, so that both buttons can take the focus, with the advanced settings open.
    const QStringList typed{QStringLiteral("Example"), QStringLiteral("alice"), QStringLiteral("JBSWY3DP")};
    const QStringList fields{QStringLiteral("issuerField"), QStringLiteral("usernameField"),
                             QStringLiteral("secretField")};
    for (int i = 0; i < fields.size(); ++i)
        ASSERT_TRUE(userTypeInField(RunningApp::find<CustomTextField>(fields.at(i)), typed.at(i)));
    auto* toggle = RunningApp::find(QStringLiteral("advancedSettingsToggle"));
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(userClick(toggle));
    WAIT_UNTIL(RunningApp::find(QStringLiteral("algorithmPicker")) &&
               RunningApp::find(QStringLiteral("algorithmPicker"))->isVisible());
    WAIT_UNTIL(RunningApp::find(QStringLiteral("addTokenButton"))->isEnabled());

    QList<QWidget*> controls;
    for (const char* name :
         {"advancedSettingsToggle", "periodPicker", "digitsPicker", "algorithmPicker", "clearButton", "addTokenButton"})
        controls.append(RunningApp::find(QString::fromLatin1(name)));
    ASSERT_FALSE(controls.contains(nullptr));
    expectOneRing(m_app->mainWindow(), controls, RunningApp::find(QStringLiteral("issuerField")));
}

TEST_P(FocusAndFieldLook, EveryControlOfPreferencesShowsOneRing)
{
    // The keychain picker, its chosen segment in the accent beside the other, and the check boxes below it.
    QWidget* prefs = openPreferences(prefsSwitcher::icloud);
    ASSERT_NE(prefs, nullptr);
    SegmentedPicker* picker = nullptr;
    WAIT_UNTIL((picker = prefs->findChild<SegmentedPicker*>(QStringLiteral("keychainPicker"))) && picker->isVisible());
    QList<QWidget*> controls{picker->segment(0), picker->segment(1)};
    const auto usable = [prefs, &controls] {
        for (QCheckBox* box : prefs->findChildren<QCheckBox*>())
            if (box->isVisible() && box->isEnabled())
                controls.append(box);
    };
    usable();
    QWidget* bar = RunningApp::find(QStringLiteral("prefsButtonGeneral"));
    expectOneRing(prefs, controls, bar);

    // The page bar, the chosen page's button in its own fill beside one that is not chosen.
    QWidget* chosen = RunningApp::find(PrefsPages::buttonName(prefsSwitcher::icloud));
    QWidget* other = RunningApp::find(PrefsPages::buttonName(prefsSwitcher::security));
    ASSERT_TRUE(chosen && other);
    expectOneRing(prefs, {chosen, other, bar}, picker->segment(0));

    // A link and a check box on another page.
    ASSERT_TRUE(userClick(RunningApp::find(PrefsPages::buttonName(prefsSwitcher::messages))));
    QWidget* link = nullptr;
    WAIT_UNTIL((link = RunningApp::find(QStringLiteral("testNotificationButton"))) && link->isVisible());
    controls = {link};
    usable();
    ASSERT_GT(controls.size(), 1);
    expectOneRing(prefs, controls, bar);
}

// A link's review: its check box beside the kit's buttons, and the sidebar's keychain symbol.
TEST_P(FocusAndFieldLook, TheImportReviewAndTheSidebarShowTheSameRing)
{
    m_app->delegate().handleOpenURL(QStringLiteral("otpauth://totp/Bank:alice?secret=JBSWY3DPEHPK3PXP&issuer=Bank"));
    WAIT_UNTIL(RunningApp::find(QStringLiteral("importCheck_0")) &&
               RunningApp::find(QStringLiteral("importCheck_0"))->isVisible());
    QList<QWidget*> controls;
    for (const char* name : {"importCheck_0", "importCancelButton", "importTokensButton", "cloudOffSymbol"})
        controls.append(RunningApp::find(QString::fromLatin1(name)));
    ASSERT_FALSE(controls.contains(nullptr));
    expectOneRing(m_app->mainWindow(), controls,
                  RunningApp::find(QStringLiteral("sidebar.") +
                                   QString::number(SidebarMenuItems::rawValue(sidebarMenuItems::about))));
}

// The sidebar's rows, the chosen one on its fill, the import/export page's tabs and format buttons, and an FAQ
// page's way back.
TEST_P(FocusAndFieldLook, TheSidebarAndItsPagesShowOneRing)
{
    QWidget* window = m_app->mainWindow();
    m_app->device().preferences().setProtectExport(false);
    ASSERT_TRUE(userOpenPage(*m_app, sidebarMenuItems::inExport));
    SidebarMenu::shared().setCurrentPage(splitpanePages::navigation);
    QTabWidget* tabs = nullptr;
    WAIT_UNTIL((tabs = RunningApp::find<QTabWidget>(QStringLiteral("inExportTabs"))) != nullptr);
    QWidget* elsewhere = sidebarRow(sidebarMenuItems::legal);
    const QList<QWidget*> rows{sidebarRow(sidebarMenuItems::inExport), sidebarRow(sidebarMenuItems::tokens)};
    ASSERT_FALSE(rows.contains(nullptr) || !elsewhere);
    expectOneRing(window, rows + QList<QWidget*>{tabs->tabBar()}, elsewhere);

    // The chosen row while the page has the user's attention: its fill is muted.
    SidebarMenu::shared().setCurrentPage(splitpanePages::content);
    expectOneRing(window, {rows.first()}, elsewhere);

    ASSERT_TRUE(userPickTab(tabs, 1));
    QWidget* json = nullptr;
    WAIT_UNTIL((json = RunningApp::find(QStringLiteral("exportJsonButton"))) != nullptr);
    QWidget* zip = RunningApp::find(QStringLiteral("exportZipButton"));
    ASSERT_NE(zip, nullptr);
    expectOneRing(window, {tabs->tabBar(), json, zip}, elsewhere);

    ASSERT_TRUE(userOpenPage(*m_app, sidebarMenuItems::glossary));
    QWidget* back = nullptr;
    WAIT_UNTIL((back = RunningApp::find(QStringLiteral("backToFAQ"))) != nullptr);
    expectOneRing(window, {back}, elsewhere);
}

// The token list, a stop of its own, rings as the sidebar row beside it does.
TEST_P(FocusAndFieldLook, TheTokenListShowsTheSameRingAsTheSidebar)
{
    QWidget* list = nullptr;
    WAIT_UNTIL((list = RunningApp::find(QStringLiteral("tokenList"))) != nullptr);
    QWidget* row = sidebarRow(sidebarMenuItems::tokens);
    QWidget* elsewhere = sidebarRow(sidebarMenuItems::legal);
    ASSERT_TRUE(row && elsewhere);
    expectOneRing(m_app->mainWindow(), {row, list}, elsewhere);
}

// The login check's password prompt: its buttons beside the field.
TEST_P(FocusAndFieldLook, TheLoginPromptShowsOneRing)
{
    PasswordDialog prompt(QStringLiteral("owner"), m_app->mainWindow());
    prompt.open();
    WAIT_UNTIL(prompt.isVisible() && QApplication::activeWindow() == &prompt);
    auto* cancel = prompt.findChild<QPushButton*>(QStringLiteral("cancelButton"));
    auto* ok = prompt.findChild<QPushButton*>(QStringLiteral("okButton"));
    ASSERT_TRUE(cancel && ok);
    auto* field = prompt.findChild<QLineEdit*>(QStringLiteral("passwordField"));
    // OK takes the focus only once there is a password to send.
    ASSERT_TRUE(userType(field, QStringLiteral("x")));
    ASSERT_TRUE(ok->isEnabled());
    expectOneRing(&prompt, {cancel, ok}, field);
}

INSTANTIATE_TEST_SUITE_P(Palettes, FocusAndFieldLook, ::testing::ValuesIn(kFieldPalettes),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
