// Where a field is, in the program as it is assembled, measured on screenshots under the kit's palettes and a
// desktop's dark one: every input box shows its edge on the window without focus, the focused one its accent.
#include "framework/preferences/PreferencesUIModel.h"
#include "framework/ui/CustomTextField.h"
#include "framework/ui/InputField.h"
#include "framework/ui/Palette.h"
#include "tests/app/shell/DesktopPalettes.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/WaitUntil.h"

#include <QHash>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct PaletteCase
{
    const char* name;
    QPalette (*make)();
};

void PrintTo(const PaletteCase& palette, std::ostream* out)
{
    *out << palette.name;
}

const PaletteCase kPalettes[] = {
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

QRect inWindow(QWidget* widget, QWidget* window)
{
    return {widget->mapTo(window, QPoint(0, 0)), widget->size()};
}

class FocusAndFieldLook : public ::testing::TestWithParam<PaletteCase>
{
protected:
    void SetUp() override
    {
        m_saved = QApplication::palette();
        QApplication::setPalette(GetParam().make());
        m_app = std::make_unique<RunningApp>(RunningApp::Options{.localTokens = 1});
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
        m_app->delegate().showPreferencesWindow();
        QWidget* prefs = nullptr;
        if (!QTest::qWaitFor([&] { return (prefs = RunningApp::find(QStringLiteral("prefsWindow"))) != nullptr; }))
            return nullptr;
        prefs->activateWindow();
        m_app->device().preferences().setSelectedMenu(page);
        EXPECT_TRUE(QTest::qWaitFor([prefs] { return prefs->isActiveWindow(); }));
        return prefs;
    }

    void openAddForm()
    {
        SidebarMenu::shared().navigate(sidebarMenuItems::addToken);
        WAIT_UNTIL(RunningApp::find<CustomTextField>(QStringLiteral("issuerField")) &&
                   RunningApp::find<CustomTextField>(QStringLiteral("issuerField"))->hasFocus());
    }

    QPalette m_saved;
    std::unique_ptr<RunningApp> m_app;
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
}

INSTANTIATE_TEST_SUITE_P(Palettes, FocusAndFieldLook, ::testing::ValuesIn(kPalettes),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
