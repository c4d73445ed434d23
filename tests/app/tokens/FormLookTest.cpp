// The token forms in the program as it is assembled, light and dark: their fields are the kit's input boxes, filled
// across their whole width, and their actions the kit's standard buttons, the main one emphasised.
#include "app/navigation/SidebarMenu.h"
#include "app/tokens/TokenListView.h"
#include "app/tokens/TokenTile.h"
#include "core/storage/TokenUIModel.h"
#include "framework/ui/CustomTextField.h"
#include "framework/ui/InputField.h"
#include "framework/ui/Palette.h"
#include "framework/ui/StandardButton.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A row of the suite: the theme the forms are drawn in, and the name that becomes the instantiated
// test's suffix.
struct LookCase
{
    ORVANE_ROW_NAME(LookCase)
    const char* name;
    Theme theme;
};

// Each test runs once per theme, as TokenForms/FormLook.AddForm/Light and
// TokenForms/FormLook.EditForm/Dark and so on.
constexpr LookCase kLooks[] = {{"Light", Theme::light}, {"Dark", Theme::dark}};

struct ButtonLook
{
    const char* name;
    // Whether the button must carry the focus style and so be filled with "button.focus.top"
    // rather than "button.std.top".
    bool emphasised;
};

// Colours match when each of red, green and blue differs by at most 2, so small differences from
// painting pass; alpha is not compared. For example (100,150,200) matches (102,149,200), but not
// (103,150,200).
bool near(QColor seen, QColor wanted)
{
    return qAbs(seen.red() - wanted.red()) <= 2 && qAbs(seen.green() - wanted.green()) <= 2 &&
           qAbs(seen.blue() - wanted.blue()) <= 2;
}

class FormLook : public ::testing::TestWithParam<LookCase>
{
protected:
    // The kit's palette before the program starts, as the pictures of the windows are taken.
    FormLook() : m_desktop(QApplication::palette())
    {
        // The palette is set before the RunningApp exists, so every window of the program is built
        // under the case's theme.
        QApplication::setPalette(Palette::qpalette(GetParam().theme));
        app = std::make_unique<RunningApp>(RunningApp::Options{.localTokens = 1});
    }
    ~FormLook() override
    {
        // The program goes first, then the palette found at the start comes back, so no window of
        // this run repaints in it and the next test begins as this one did.
        app.reset();
        QApplication::setPalette(m_desktop);
    }

    void showPage(sidebarMenuItems page, const QString& name)
    {
        ASSERT_NE(app->mainWindow(), nullptr);
        // The program has to be on its start page before a page can be opened as a user does.
        WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
        ASSERT_TRUE(userOpenPage(*app, page));
        WAIT_UNTIL(RunningApp::find(name) != nullptr);
    }

    // Each field's box is drawn in "token.background" from its left to its right end.
    void expectKitFields(const QStringList& names)
    {
        const QColor fill = Palette::color(u"token.background", GetParam().theme);
        for (const QString& name : names) {
            auto* edit = RunningApp::find<CustomTextField>(name);
            ASSERT_NE(edit, nullptr) << name.toStdString();
            // The fill belongs to the InputField that directly holds the text field, not to the
            // field itself.
            auto* box = qobject_cast<InputField*>(edit->parentWidget());
            ASSERT_NE(box, nullptr) << name.toStdString();
            const QImage picture = box->grab().toImage();
            // Sampled on the middle row, 4 px in from each end, so a box narrower than its slot
            // shows another colour at its right end.
            const int middle = picture.height() / 2;
            EXPECT_TRUE(near(picture.pixelColor(4, middle), fill)) << name.toStdString() << " at its left end";
            EXPECT_TRUE(near(picture.pixelColor(picture.width() - 4, middle), fill))
                << name.toStdString() << " at its right end";
        }
    }

    // Enabled buttons are filled with the focus colour when emphasised, else with the standard one.
    void expectKitButtons(std::initializer_list<ButtonLook> buttons)
    {
        for (const ButtonLook& look : buttons) {
            const QString name = QString::fromLatin1(look.name);
            auto* button = RunningApp::find<StandardButton>(name);
            ASSERT_NE(button, nullptr) << look.name;
            EXPECT_EQ(button->hasFocusStyle(), look.emphasised) << look.name;
            // A button is pictured only once it is enabled, since the palette colours checked are
            // those of an enabled button.
            WAIT_UNTIL(button->isEnabled());
            const QImage picture = button->grab().toImage();
            const QColor fill =
                Palette::color(look.emphasised ? u"button.focus.top" : u"button.std.top", GetParam().theme);
            // 8 px in from the left, halfway down, the sample falls inside the button's fill, away
            // from its edge.
            EXPECT_TRUE(near(picture.pixelColor(8, picture.height() / 2), fill)) << look.name;
        }
    }

    // Held by pointer so the program is built in the constructor's body, after the theme's palette
    // is in place.
    std::unique_ptr<RunningApp> app;

private:
    // Taken in the initializer, before the constructor's body replaces the application palette.
    QPalette m_desktop;
};

TEST_P(FormLook, AddForm)
{
    ASSERT_NO_FATAL_FAILURE(showPage(sidebarMenuItems::addToken, QStringLiteral("addTokenPage")));
    const QStringList fields{QStringLiteral("issuerField"), QStringLiteral("usernameField"),
                             QStringLiteral("secretField")};
    const QStringList typed{QStringLiteral("Example"), QStringLiteral("alice"), QStringLiteral("JBSWY3DP")};
    for (int i = 0; i < fields.size(); ++i) {
        auto* field = RunningApp::find<CustomTextField>(fields.at(i));
        ASSERT_NE(field, nullptr) << fields.at(i).toStdString();
        // All three fields are filled, so the buttons are pictured on a form with content rather
        // than an empty one.
        ASSERT_TRUE(userTypeInField(field, typed.at(i)));
    }
    expectKitFields(fields);
    expectKitButtons({{"clearButton", false}, {"addTokenButton", true}});
}

TEST_P(FormLook, EditForm)
{
    // The token to edit, selected as a user does: its tile clicked.
    ASSERT_TRUE(userSelectToken(*app, app->device().tokens().tokenListIds().first()));
    ASSERT_NO_FATAL_FAILURE(showPage(sidebarMenuItems::editToken, QStringLiteral("editTokenPage")));
    auto* issuer = RunningApp::find<CustomTextField>(QStringLiteral("issuerField"));
    ASSERT_NE(issuer, nullptr);
    // The issuer then differs from the stored token before the buttons are pictured.
    ASSERT_TRUE(userTypeInField(issuer, QStringLiteral(" Corp")));
    expectKitFields({QStringLiteral("issuerField"), QStringLiteral("usernameField")});
    // Unlike the add form's Clear, both edit buttons carry the focus style.
    expectKitButtons({{"resetButton", true}, {"updateTokenButton", true}});
}

INSTANTIATE_TEST_SUITE_P(TokenForms, FormLook, ::testing::ValuesIn(kLooks),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
