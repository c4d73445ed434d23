/*
 * Checks how NativeAlert turns an AppErrors case, manual texts or a PlatformError into the alert
 * it presents: a title, a message and one or two buttons. Each show call replaces the active error
 * and the stored title, text, explain and button fields. alert() assembles the view from those
 * fields. setIsPresented(false) returns all of them to their defaults. The last test checks that
 * PlatformError::from keeps an empty recovery suggestion as a present value.
 */
#include "core/common/NativeAlert.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using Button = NativeAlert::Button;
using buttonType = Button::buttonType;

TEST(NativeAlertDefaultForm, ShowsTheCaseTextsWithOneOkButton)
{
    NativeAlert presenter;
    // The spy counts activeErrorChanged emissions, so one show call must emit exactly once.
    QSignalSpy changes(&presenter, &NativeAlert::activeErrorChanged);
    // Passing no buttons selects the default form: the case's texts and a single OK button of the
    // default type.
    presenter.show(AppErrors::DuplicateToken);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(presenter.isPresented());

    const auto alert = presenter.alert();
    EXPECT_EQ(alert.title, QStringLiteral("Duplicate Token"));
    EXPECT_EQ(alert.message,
              QStringLiteral("A Token with these credentials already exists.\n\nPlease check your input."));
    ASSERT_EQ(alert.buttons.size(), 1);
    EXPECT_EQ(alert.buttons[0].label, QStringLiteral("OK"));
    EXPECT_EQ(alert.buttons[0].type, buttonType::default_);

    presenter.show(AppErrors::TokenNotFound);
    // The message still ends in the blank-line separator, although no suggestion text follows it.
    EXPECT_EQ(presenter.alert().message, QStringLiteral("We could not find the requested token\n\n"));
}

TEST(NativeAlertManualForm, DeleteQuestionWithDestructiveAndStandardCancel)
{
    NativeAlert presenter;
    int deleted = 0;
    // The cancel's own closure would set deleted to -100, so the later checks show whether it is
    // kept or dropped.
    presenter.show(AppErrors::deleteToken, Button::makeDestructive(QStringLiteral("Delete"), [&] { ++deleted; }),
                   Button::makeCancel(QString(), [&] { deleted = -100; }));
    const auto alert = presenter.alert();
    EXPECT_EQ(alert.title, QStringLiteral("Delete Token?"));
    // The message is the case's failure reason and recovery suggestion joined by a blank line.
    EXPECT_EQ(alert.message, *failureReason(AppErrors::deleteToken) + QStringLiteral("\n\n") +
                                 *recoverySuggestion(AppErrors::deleteToken));
    ASSERT_EQ(alert.buttons.size(), 2);
    EXPECT_EQ(alert.buttons[0].type, buttonType::destructive);
    // Calling the destructive button's action runs the passed lambda once, giving 1.
    alert.buttons[0].action();
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(alert.buttons[1].standard);
    EXPECT_EQ(alert.buttons[1].type, buttonType::cancel);
    EXPECT_FALSE(alert.buttons[1].action); // the standard cancel carries none of ours
}

TEST(NativeAlertManualForm, ExplanationNeedsFourCharacters)
{
    NativeAlert presenter;
    // "abc" has three characters, one short of the four an explanation needs, so only the text
    // forms the message. With both buttons nullopt, one standard button is shown.
    presenter.showManual(QStringLiteral("T"), QStringLiteral("Text"), QStringLiteral("abc"), std::nullopt,
                         std::nullopt);
    EXPECT_EQ(presenter.activeError(), AppErrors::manual);
    EXPECT_EQ(presenter.alert().message, QStringLiteral("Text"));
    ASSERT_EQ(presenter.alert().buttons.size(), 1);
    EXPECT_TRUE(presenter.alert().buttons[0].standard);

    // "abcd" reaches four characters, so it is appended after a blank line.
    presenter.showManual(QStringLiteral("T"), QStringLiteral("Text"), QStringLiteral("abcd"), std::nullopt,
                         std::nullopt);
    EXPECT_EQ(presenter.alert().message, QStringLiteral("Text\n\nabcd"));
    EXPECT_EQ(presenter.alert().title, QStringLiteral("T"));
}

TEST(NativeAlertManualForm, EmptyFieldsFallBackToTheCaseOrUndefined)
{
    NativeAlert presenter;
    // Given just a label, the single button is named "Retry" and the texts still come from the
    // case.
    presenter.show(AppErrors::TokenUpdateFailed, QStringLiteral("Retry"));
    auto alert = presenter.alert();
    EXPECT_EQ(alert.title, QStringLiteral("Token Error"));
    EXPECT_EQ(alert.message, QStringLiteral("There was an error updating the token, please try again.\n\n"
                                            "If this problem persists, please contact us."));
    ASSERT_EQ(alert.buttons.size(), 1);
    EXPECT_EQ(alert.buttons[0].label, QStringLiteral("Retry"));

    // With every field empty, the title and message fall back to the undefined-error texts.
    presenter.showManual(QString(), QString(), QString(), std::nullopt, std::nullopt);
    alert = presenter.alert();
    EXPECT_EQ(alert.title, QStringLiteral("Undefined Error"));
    EXPECT_EQ(alert.message, QStringLiteral("The Error raised was undefined"));

    // A secondary button alone is ignored; the four-argument form keeps the secondary.
    presenter.secondaryButton = Button::makeDefault(QStringLiteral("Later"));
    presenter.primaryButton.reset();
    EXPECT_TRUE(presenter.alert().buttons[0].standard);
    // The four-argument form sets the primary and leaves the secondary set above in place, so
    // "Later" becomes the second button.
    presenter.showManual(QStringLiteral("T"), QStringLiteral("x"), QString(), Button(QStringLiteral("Now")));
    ASSERT_EQ(presenter.alert().buttons.size(), 2);
    EXPECT_EQ(presenter.alert().buttons[1].label, QStringLiteral("Later"));
}

TEST(NativeAlertErrorObject, TitleCarriesCodeAndReasonWrapped)
{
    NativeAlert presenter;
    // The title is "Error 4: " plus the description, with line breaks added. There the space after
    // the quoted file name is character 32, and the line ends after it. In the text the same break
    // falls after "couldn’t ", whose space is character 32.
    PlatformError error;
    error.code = 4;
    error.localizedDescription = QStringLiteral("The file \u201cbackup.json\u201d couldn\u2019t be opened because "
                                                "there is no such file.");
    presenter.show(error);
    // An error object sets isNSError and records the manual case as the active error.
    EXPECT_TRUE(presenter.isNSError);
    EXPECT_EQ(presenter.activeError(), AppErrors::manual);
    EXPECT_EQ(presenter.title, QStringLiteral("Error 4: The file \u201cbackup.json\u201d \n"
                                              "couldn\u2019t be opened because there \nis no such file."));
    EXPECT_EQ(presenter.text, QStringLiteral("The file \u201cbackup.json\u201d couldn\u2019t \n"
                                             "be opened because there is no such \nfile."));
    EXPECT_EQ(presenter.alert().title, presenter.title);

    // With an underlying error, its description replaces the outer one in the title. The file path
    // becomes explain and is appended to the message after a blank line.
    auto underlying = std::make_shared<PlatformError>();
    underlying->localizedDescription = QStringLiteral("Permission denied");
    error.underlyingError = underlying;
    error.filePath = QStringLiteral("/tmp/x.json");
    presenter.show(error);
    EXPECT_EQ(presenter.title, QStringLiteral("Error 4: Permission denied"));
    EXPECT_EQ(presenter.explain, QStringLiteral("/tmp/x.json"));
    EXPECT_EQ(presenter.alert().message, presenter.text + QStringLiteral("\n\n/tmp/x.json"));
}

TEST(NativeAlertDismissal, LeavesEveryFieldAtItsDefault)
{
    NativeAlert presenter;
    PlatformError error;
    error.filePath = QStringLiteral("/tmp/f");
    // An error object and then a manual question are shown, so several fields hold values before
    // the dismissal.
    presenter.show(error);
    presenter.show(AppErrors::deleteToken, Button::makeDestructive(QStringLiteral("Delete")),
                   Button::makeCancel(QString()));
    presenter.setIsPresented(true);
    EXPECT_TRUE(presenter.isPresented());
    // Setting presented to false is what clears the active error, texts, buttons and flags.
    presenter.setIsPresented(false);
    EXPECT_EQ(presenter.activeError(), std::nullopt);
    EXPECT_EQ(presenter.wrapAtChar, 40);
    EXPECT_TRUE(presenter.title.isEmpty() && presenter.text.isEmpty() && presenter.explain.isEmpty());
    EXPECT_FALSE(presenter.manualButtons || presenter.isNSError);
    EXPECT_FALSE(presenter.primaryButton || presenter.secondaryButton);
}

TEST(PlatformErrorFromAppErrors, KeepsAnEmptySuggestionPresent)
{
    // The code and description come from the case. The suggestion is an empty but present
    // optional, so absent and empty stay distinct.
    const PlatformError error = PlatformError::from(AppErrors::importNoTokens);
    EXPECT_EQ(error.code, 11);
    EXPECT_EQ(error.localizedDescription, QStringLiteral("No Tokens Found"));
    EXPECT_EQ(error.localizedRecoverySuggestion, QString());
    EXPECT_TRUE(error.localizedRecoverySuggestion.has_value());
}

} // namespace
