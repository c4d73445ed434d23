/*
 * Tests the text-field kit in two layers: the pure rules in InputFieldRules, then the widgets
 * driven by simulated user input. The rule tests cover which text is kept after an edit, when the
 * clear button shows and what a press on the eye does. The widget tests find the inner edit, clear
 * and eye buttons by object name and check what each user action leads to: the text, the signals
 * sent, the secure state and the focus.
 */
#include "framework/ui/InputField.h"

#include "framework/ui/CustomTextField.h"
#include "framework/ui/InputFieldRules.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitCeiling.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

struct RuleRow
{
    const char* name;
    ORVANE_ROW_NAME(RuleRow)
    const char* text;
    const char* defaultText;
    const char* kept;
    // The clear flag is checked against the kept text, not the text that was typed.
    bool clearShown; // for the kept text
};

class InputFieldRuleTest : public testing::TestWithParam<RuleRow>
{
};

TEST_P(InputFieldRuleTest, ChangeAndClearButton)
{
    const RuleRow& row = GetParam();
    // The text the user left is passed through afterChange(). The result is what the field keeps,
    // and showsClearButton() is then asked about that same result.
    const QString kept = InputFieldRules::afterChange(QString::fromUtf8(row.text), QString::fromUtf8(row.defaultText));
    EXPECT_EQ(kept, QString::fromUtf8(row.kept));
    EXPECT_EQ(InputFieldRules::showsClearButton(kept, QString::fromUtf8(row.defaultText)), row.clearShown);
}

// Empty or whitespace-only text falls back to a non-blank default. A blank default lets the text
// be erased, and it never shows the clear button, even for text that differs from it.
INSTANTIATE_TEST_SUITE_P(Rules, InputFieldRuleTest,
                         testing::Values(RuleRow{"ErasedBringsDefaultBack", "", "Linux", "Linux", false},
                                         RuleRow{"BlankBringsDefaultBack", "  \t", "Linux", "Linux", false},
                                         RuleRow{"EqualToDefaultHidesClear", "Linux", "Linux", "Linux", false},
                                         RuleRow{"DifferentShowsClear", "Laptop", "Linux", "Laptop", true},
                                         RuleRow{"BlankDefaultMayBeErased", "", "", "", false},
                                         RuleRow{"BlankDefaultNeverShowsClear", "text", " ", "text", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InputFieldRuleTest, EyeNeedsTheLoginOnlyWhenAsked)
{
    using InputFieldRules::EyeAction;
    // Only first argument true with second false asks for authentication. The other two
    // combinations tested toggle directly.
    EXPECT_EQ(InputFieldRules::eyeAction(true, false), EyeAction::authenticate);
    EXPECT_EQ(InputFieldRules::eyeAction(true, true), EyeAction::toggle);
    EXPECT_EQ(InputFieldRules::eyeAction(false, false), EyeAction::toggle);
    // clickAuthenticates() is true only when both arguments are true, among the cases checked.
    EXPECT_TRUE(InputFieldRules::clickAuthenticates(true, true));
    EXPECT_FALSE(InputFieldRules::clickAuthenticates(false, true));
    EXPECT_FALSE(InputFieldRules::clickAuthenticates(true, false));
}

TEST(InputFieldTest, ErasingBringsTheDefaultBackAndClearResetsIt)
{
    InputField field;
    field.setDefaultText(u"Linux"_s);
    field.show();
    auto* edit = field.findChild<CustomTextField*>(u"inputFieldEdit"_s);
    auto* clear = field.findChild<QToolButton*>(u"inputFieldClear"_s);
    // Both children are found by object name. The test stops here if either is missing, because
    // every step below uses them.
    ASSERT_TRUE(edit && clear);
    EXPECT_EQ(field.text(), u"Linux"_s);
    EXPECT_FALSE(clear->isVisible());

    QSignalSpy changes(&field, &InputField::textChanged);
    ASSERT_TRUE(userTypeInField(edit, u"-box"_s));
    EXPECT_EQ(field.text(), u"Linux-box"_s);
    EXPECT_TRUE(clear->isVisible());

    // Ctrl+A selects everything and Backspace erases it. The empty text makes the rule put the
    // default back, both in the field and in the inner edit, and the clear button hides again.
    ASSERT_TRUE(userKey(edit, Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(userKey(edit, Qt::Key_Backspace));
    EXPECT_EQ(field.text(), u"Linux"_s);
    EXPECT_EQ(edit->text(), u"Linux"_s);
    EXPECT_FALSE(clear->isVisible());

    ASSERT_TRUE(userType(edit, u"2"_s));
    ASSERT_TRUE(clear->isVisible());
    ASSERT_TRUE(userClick(clear));
    EXPECT_EQ(field.text(), u"Linux"_s);
    // Only real changes were announced: -box typed (4), back to the default, "2", the clear.
    EXPECT_EQ(changes.count(), 7);
    EXPECT_EQ(changes.last().first().toString(), u"Linux"_s);
}

TEST(InputFieldTest, UppercaseAppliesToTypedText)
{
    InputField field;
    field.setUppercase(true);
    field.show();
    auto* edit = field.findChild<CustomTextField*>(u"inputFieldEdit"_s);
    QSignalSpy changes(&field, &InputField::textChanged);
    // Typing goes through the inner edit, so the uppercase rule must act on each key as it comes
    // in.
    ASSERT_TRUE(userTypeInField(edit, u"abc"_s));
    EXPECT_EQ(edit->text(), u"ABC"_s);
    EXPECT_EQ(field.text(), u"ABC"_s);
    // Every announced value is already uppercase, so no lowercase text is ever sent, not even for
    // a moment.
    for (const auto& change : changes)
        EXPECT_EQ(change.first().toString(), change.first().toString().toUpper());
}

TEST(InputFieldTest, SecretWithLoginRevealsOnlyAfterLogin)
{
    bool loggedIn = false;
    QStringList reasons;
    InputField field(nullptr, InputField::Kind::secret);
    // The login check is a pair of callbacks. The first tells whether the user is logged in. The
    // second is called with the reason when a login is needed, and here it only records that
    // reason.
    field.setLoginCheck({[&] { return loggedIn; }, [&](const QString& reason) { reasons << reason; }},
                        u"reveal the secret"_s);
    field.setText(u"JBSWY3DPEHPK3PXP"_s);
    field.show();
    auto* edit = field.findChild<CustomTextField*>(u"inputFieldEdit"_s);
    auto* eye = field.findChild<QToolButton*>(u"inputFieldEye"_s);
    ASSERT_TRUE(edit && eye);
    EXPECT_TRUE(edit->isSecure());

    // While logged out, pressing the eye only asks for the login, with the reason given above. The
    // secret stays hidden.
    ASSERT_TRUE(userClick(eye));
    EXPECT_EQ(reasons, QStringList{u"reveal the secret"_s});
    EXPECT_TRUE(field.isSecure());
    EXPECT_TRUE(edit->isSecure());

    // A click into the hidden secret asks for the login too.
    ASSERT_TRUE(userClick(edit));
    EXPECT_EQ(reasons.size(), 2);

    loggedIn = true;
    ASSERT_TRUE(userClick(eye));
    // Once logged in, the eye reveals the secret without asking again, and the text is unchanged.
    EXPECT_EQ(reasons.size(), 2);
    EXPECT_FALSE(field.isSecure());
    EXPECT_FALSE(edit->isSecure());
    EXPECT_EQ(edit->text(), u"JBSWY3DPEHPK3PXP"_s);

    // Hiding the secret again needs no login.
    ASSERT_TRUE(userClick(eye));
    EXPECT_TRUE(edit->isSecure());
}

TEST(InputFieldTest, SecretWithoutLoginTogglesOnEachPressWithoutMovingTheFocus)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QLineEdit;
    auto* field = new InputField(nullptr, InputField::Kind::secret);
    layout->addWidget(other);
    layout->addWidget(field);
    window.show();
    QApplication::setActiveWindow(&window);
    other->setFocus();
    auto* edit = field->findChild<CustomTextField*>(u"inputFieldEdit"_s);
    auto* eye = field->findChild<QToolButton*>(u"inputFieldEye"_s);
    // Without a login check, each press toggles the secret, starting from hidden. The focus stays
    // in the other line edit the whole time.
    for (bool expectedSecure : {false, true, false}) {
        ASSERT_TRUE(userClick(eye));
        EXPECT_EQ(edit->isSecure(), expectedSecure);
        EXPECT_TRUE(other->hasFocus());
    }
}

TEST(CustomTextFieldTest, ClaimsTheFocusOnceWhenFirstShown)
{
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* claiming = new CustomTextField(&window);
    claiming->setClaimFocus(true);
    auto* quiet = new CustomTextField(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    other->setFocus();
    // qWaitFor is used because the claim may take effect only after show events have been handled,
    // not at once. waitCeilingMs bounds the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return claiming->hasFocus(); }, waitCeilingMs));

    // A claim made after the first show takes nothing.
    other->setFocus();
    // The quiet field claims the focus only after its first show. Hiding and showing it again must
    // not take the focus from the other edit.
    quiet->setClaimFocus(true);
    quiet->hide();
    quiet->show();
    // Pending events are handled first, so a late focus claim would have run before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(other->hasFocus());
}

} // namespace
