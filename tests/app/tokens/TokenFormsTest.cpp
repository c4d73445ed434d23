// The add and edit forms on screen (offscreen), their saves, and the QR file of one token.
#include "app/tokens/AddTokenView.h"
#include "app/tokens/AdvancedOptionsView.h"
#include "app/tokens/EditTokenView.h"
#include "app/tokens/FormField.h"
#include "app/tokens/TokenActions.h"
#include "tests/app/tokens/TokenViewFixture.h"
#include "tests/support/KeychainSetup.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/UserPick.h"
#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// A form answers its keys only in the window the user works in.
void showActive(QWidget* page)
{
    page->show();
    QApplication::setActiveWindow(page);
    // Activation is awaited for at most waitCeilingMs. A failure is only recorded, so the test
    // goes on and its key checks fail visibly instead of hanging.
    EXPECT_TRUE(QTest::qWaitForWindowActive(page, waitCeilingMs));
}

// Forms under test are built straight from the fixture's services, with no navigation around them.
// The fixture's list, form, alert and pagesShown then show what a save stored, what the form model
// holds, what was reported and which pages were asked for.
class TokenFormsTest : public TokenViewFixture
{
protected:
    // Without a parent the page is a top-level window of its own. The returned pointer owns it, so
    // it is deleted when the test ends.
    std::unique_ptr<AddTokenView> openAddPage()
    {
        auto page = std::make_unique<AddTokenView>(services);
        showActive(page.get());
        return page;
    }

    // The three fields are typed in the order a user fills the form: issuer, then username, then
    // secret.
    void fill(AddTokenView& page, const QString& issuer, const QString& user, const QString& secret)
    {
        typeInto(page.issuerField(), issuer);
        typeInto(page.usernameField(), user);
        typeInto(page.secretField(), secret);
    }

    // A failed ASSERT inside this void helper returns only from the helper. The test itself goes
    // on, and its later checks report what the missing text caused.
    static void typeInto(FormField* field, const QString& text) { ASSERT_TRUE(userTypeInField(field->edit(), text)); }
};

TEST_F(TokenFormsTest, TheSecretFieldHoldsUpperCaseWithoutBlanks)
{
    auto page = openAddPage();
    typeInto(page->secretField(), QStringLiteral("abcd efgh"));
    // "abcd efgh" is upper-cased and its blank dropped while typing, giving "ABCDEFGH" in the
    // field itself.
    EXPECT_EQ(page->secretField()->edit()->text(), QStringLiteral("ABCDEFGH"));
    // The form model receives the same normalised text as the field.
    EXPECT_EQ(form.Secret(), QStringLiteral("ABCDEFGH"));
}

TEST_F(TokenFormsTest, AddsTheTokenAndShowsTheTokensPage)
{
    auto page = openAddPage();
    // The button is found by its object name, so renaming it in the view breaks this lookup.
    auto* add = page->findChild<QPushButton*>(QStringLiteral("addTokenButton"));
    fill(*page, QStringLiteral("Ex"), QStringLiteral("alice"), QStringLiteral("jbsw y3dp"));
    // "Ex" has two characters, which is too short for the button to be enabled.
    EXPECT_FALSE(add->isEnabled()) << "an issuer of two characters";
    // Typing appends to the existing text, so the issuer becomes "Exa", as checked below; three
    // characters are enough.
    typeInto(page->issuerField(), QStringLiteral("a"));
    EXPECT_TRUE(add->isEnabled());
    // The digits picker is reached through the advanced settings, which the toggle opens first.
    ASSERT_TRUE(userClick(page->findChild<QWidget*>(QStringLiteral("advancedSettingsToggle"))));
    // Row 2 of the picker stands for 8 digits, as the stored token shows below.
    ASSERT_TRUE(userPickRow(page->findChild<QComboBox*>(QStringLiteral("digitsPicker")), 2));
    ASSERT_TRUE(userClick(add));
    ASSERT_EQ(list.tokenListIds().size(), 1);
    const TokenModelPtr stored = list.tokenList().value(list.tokenListIds().first());
    EXPECT_EQ(stored->Issuer, QStringLiteral("Exa"));
    EXPECT_EQ(stored->Secret, QStringLiteral("JBSWY3DP"));
    EXPECT_EQ(stored->Digits, 8);
    // A newly added token becomes the selected one.
    EXPECT_EQ(list.SelectedToken(), stored->id);
    // Exactly one page request is expected, and it is for the tokens page.
    WAIT_UNTIL(pagesShown == QStringList({QStringLiteral("tokens")}));
    EXPECT_FALSE(form.hasChanges()) << "the form is emptied";
}

// "Add Token" stays disabled over a secret that is not Base32, and Return saves only what the button would.
TEST_F(TokenFormsTest, ReturnWithAnInvalidSecretDoesNothing)
{
    auto page = openAddPage();
    // The characters 1 and 8 lie outside the Base32 alphabet of A–Z and 2–7, so this secret is not
    // valid.
    fill(*page, QStringLiteral("Example"), QStringLiteral("alice"), QStringLiteral("ABCDEF18"));
    EXPECT_FALSE(page->findChild<QPushButton*>(QStringLiteral("addTokenButton"))->isEnabled());
    QLineEdit* secret = page->secretField()->edit();
    // This first Return must neither save nor raise an alert; both are checked only after the
    // second Return has been answered.
    ASSERT_TRUE(userKey(secret, Qt::Key_Return));
    // Keys are answered in the order they were typed: once a Return over the mended secret has saved, whatever the
    // first Return did has happened.
    ASSERT_TRUE(userKey(secret, Qt::Key_A, Qt::ControlModifier));
    // The text selected by Ctrl+A is replaced, so the field then holds a valid secret.
    ASSERT_TRUE(userType(secret, QStringLiteral("ABCDEFGH")));
    ASSERT_TRUE(userKey(secret, Qt::Key_Return));
    WAIT_UNTIL(!list.tokenListIds().isEmpty());
    EXPECT_FALSE(alert.isPresented()) << alert.text.toStdString();
    // A single stored token, carrying the mended secret, shows that the first Return saved
    // nothing.
    ASSERT_EQ(list.tokenListIds().size(), 1);
    EXPECT_EQ(list.tokenList().value(list.tokenListIds().first())->Secret, QStringLiteral("ABCDEFGH"));
}

TEST_F(TokenFormsTest, ASecondTokenOfTheSameAccountReplacesOnlyWhenTheUserSaysSo)
{
    // An existing token for the same issuer and username, but with another secret.
    store(QStringLiteral("Example"), QStringLiteral("alice"), QStringLiteral("GEZDGNBV"));
    list.loadTokens();
    auto page = openAddPage();
    fill(*page, QStringLiteral("Example"), QStringLiteral("alice"), QStringLiteral("MFRGGZDF"));
    ASSERT_TRUE(userKey(page->secretField()->edit(), Qt::Key_Return));
    ASSERT_TRUE(alert.isPresented());
    EXPECT_EQ(alert.title, QStringLiteral("Replace Token?"));
    // While the question is open, the keychain item still holds the old secret.
    EXPECT_EQ(readItem(list.tokenList().begin().value()->TokenID)->password, QStringLiteral("GEZDGNBV"))
        << "nothing replaced while asking";

    // Cancelling leaves the stored token as it was.
    ASSERT_TRUE(press(NativeAlert::Button::buttonType::cancel));
    EXPECT_EQ(list.tokenList().begin().value()->Secret, QStringLiteral("GEZDGNBV"));

    // A second Return asks again, and the destructive answer confirms the replacement.
    ASSERT_TRUE(userKey(page->secretField()->edit(), Qt::Key_Return));
    ASSERT_TRUE(press(NativeAlert::Button::buttonType::destructive));
    WAIT_UNTIL(!list.tokenList().isEmpty() && list.tokenList().begin().value()->Secret == QStringLiteral("MFRGGZDF"));
    // The token was replaced, not added beside the old one.
    EXPECT_EQ(list.tokenListIds().size(), 1);
}

TEST_F(TokenFormsTest, AKnownSecretIsRefusedAndTheFormKeepsItsValues)
{
    store(QStringLiteral("Example"), QStringLiteral("alice"), QStringLiteral("GEZDGNBV"));
    list.loadTokens();
    auto page = openAddPage();
    // Issuer and username differ from the stored token, but the secret is the same one, and that
    // alone makes it a duplicate.
    fill(*page, QStringLiteral("Other"), QStringLiteral("bob"), QStringLiteral("GEZDGNBV"));
    // addToken is called directly rather than through the button, so the duplicate check is
    // reached without the button's enabling rules.
    page->addToken();
    EXPECT_EQ(alert.activeError(), AppErrors::DuplicateToken);
    // After the refusal the form keeps what was typed, so the user can correct it.
    EXPECT_EQ(form.Issuer(), QStringLiteral("Other"));
}

// Two tokens are stored, in rows 0 and 1. The edit page opens on the token selected in the list
// model, which is why the selection is made before the page is built.
class EditFormTest : public TokenFormsTest
{
protected:
    EditFormTest()
    {
        token = store(QStringLiteral("Example"), QStringLiteral("alice"), QStringLiteral("GEZDGNBV"), 0);
        other = store(QStringLiteral("Other"), QStringLiteral("bob"), QStringLiteral("MFRGGZDF"), 1);
        list.loadTokens();
        // From the model: the form alone is under test, without the list a user selects in.
        list.selectToken(token->id);
        page = std::make_unique<EditTokenView>(services);
        showActive(page.get());
        // Both buttons belong to the page, so these pointers stay valid only while the page lives.
        update = page->findChild<QPushButton*>(QStringLiteral("updateTokenButton"));
        reset = page->findChild<QPushButton*>(QStringLiteral("resetButton"));
    }

    static void retype(FormField* field, const QString& text) { ASSERT_TRUE(userRetypeField(field->edit(), text)); }

    TokenModelPtr token, other;
    std::unique_ptr<EditTokenView> page;
    QPushButton* update = nullptr;
    QPushButton* reset = nullptr;
};

TEST_F(EditFormTest, OpensOnTheSelectedTokenWithNothingToUpdate)
{
    EXPECT_EQ(page->issuerField()->edit()->text(), QStringLiteral("Example"));
    // With nothing changed yet, neither Update nor Reset is enabled.
    EXPECT_FALSE(update->isEnabled());
    EXPECT_FALSE(reset->isEnabled());
}

TEST_F(EditFormTest, EscapeThenRetypedNamesKeepTheSecret)
{
    // After Escape the form's secret reads empty and nothing can be updated.
    ASSERT_TRUE(userKey(page->issuerField()->edit(), Qt::Key_Escape));
    EXPECT_EQ(form.Secret(), QString());
    EXPECT_FALSE(update->isEnabled());
    retype(page->issuerField(), QStringLiteral("Renamed"));
    retype(page->usernameField(), QStringLiteral("alice"));
    // Retyped names enable Update even though the secret field is empty. An empty secret here
    // means the stored secret is kept, as the checks below confirm.
    ASSERT_TRUE(update->isEnabled());
    ASSERT_TRUE(userKey(page->usernameField()->edit(), Qt::Key_Return));
    list.loadTokens();
    const TokenModelPtr stored = list.tokenList().value(token->id);
    ASSERT_TRUE(stored) << "the token keeps its id";
    EXPECT_EQ(stored->Issuer, QStringLiteral("Renamed"));
    EXPECT_EQ(stored->Secret, QStringLiteral("GEZDGNBV"));
    // The edited token keeps its place in row 0.
    EXPECT_EQ(stored->RowIndex, 0);
    // The save writes a keychain item under a new TokenID and removes the old item, while the
    // token's id stays the same.
    EXPECT_FALSE(readItem(token->TokenID).has_value()) << "the old item is gone";
    EXPECT_EQ(readItem(stored->TokenID)->password, QStringLiteral("GEZDGNBV"));
    WAIT_UNTIL(pagesShown == QStringList({QStringLiteral("tokens")}));
}

// Ctrl+Up and Ctrl+Down open and close the advanced settings from a text field, once per press; an arrow alone is
// the field's. Both forms, with the program's key capture installed.
TEST_F(EditFormTest, CtrlArrowsToggleTheAdvancedSettingsFromATextField)
{
    auto add = std::make_unique<AddTokenView>(services);
    // The same key checks run on the edit page and then on a fresh add page.
    for (QWidget* form : {static_cast<QWidget*>(page.get()), static_cast<QWidget*>(add.get())}) {
        showActive(form);
        auto* advanced = form->findChild<AdvancedOptionsView*>();
        auto* field = form->findChildren<QLineEdit*>().value(0);
        ASSERT_TRUE(advanced && field);
        // The click gives the first text field the keyboard focus.
        ASSERT_TRUE(userClick(field));
        ASSERT_FALSE(advanced->isShown());
        ASSERT_TRUE(userKey(field, Qt::Key_Down, Qt::ControlModifier));
        EXPECT_TRUE(advanced->isShown());
        // Up without Ctrl belongs to the text field and leaves the settings open.
        ASSERT_TRUE(userKey(field, Qt::Key_Up));
        EXPECT_TRUE(advanced->isShown()) << "Up alone";
        ASSERT_TRUE(userKey(field, Qt::Key_Up, Qt::ControlModifier));
        EXPECT_FALSE(advanced->isShown());
        // Hiding the form leaves the next one as the only window to activate.
        form->hide();
    }
}

TEST_F(EditFormTest, AChangedPeriodIsUpdatedInPlace)
{
    ASSERT_TRUE(userClick(page->findChild<QWidget*>(QStringLiteral("advancedSettingsToggle"))));
    // Row 1 of the period picker stands for 60 seconds, as checked below.
    ASSERT_TRUE(userPickRow(page->findChild<QComboBox*>(QStringLiteral("periodPicker")), 1));
    EXPECT_TRUE(update->isEnabled());
    ASSERT_TRUE(userClick(update));
    list.loadTokens();
    EXPECT_EQ(list.tokenList().value(token->id)->Period, 60);
    // The change is saved in place: both tokens remain, and the edited one stays selected.
    EXPECT_EQ(list.tokenListIds().size(), 2);
    EXPECT_EQ(list.SelectedToken(), token->id);
}

TEST_F(EditFormTest, RenamingOntoAnotherTokensAccountIsRefused)
{
    // Retyping both names to the other token's issuer and username makes the edit collide with
    // that token's account.
    retype(page->issuerField(), QStringLiteral("Other"));
    retype(page->usernameField(), QStringLiteral("bob"));
    page->updateToken();
    EXPECT_EQ(alert.activeError(), AppErrors::DuplicateToken);
    list.loadTokens();
    // The refused edit leaves both tokens' secrets unchanged.
    EXPECT_EQ(list.tokenList().value(other->id)->Secret, QStringLiteral("MFRGGZDF")) << "the other token is intact";
    EXPECT_EQ(list.tokenList().value(token->id)->Secret, QStringLiteral("GEZDGNBV"));
}

// Another profile on the same account folder renamed the token while this one edited it, deleted it, or moved it to
// its own Local Keychain. The edit is refused with its reason, what was typed stays (over the token as now stored), a
// retry is not doomed, and a page whose token is gone says so, true to both ways it can have gone; the 15 s sync may or
// may not have read the list again before "Update Token" is pressed.
enum class Elsewhere { renamed, deleted, movedToItsLocalKeychain };

struct OvertakenCase
{
    ORVANE_ROW_NAME(OvertakenCase)
    const char* name;
    // Which change the other device made to the token before this page saves.
    Elsewhere change;
    // Whether the list is read again before the user acts, as a periodic sync might have done.
    bool syncedFirst;
};

class OvertakenEditTest : public EditFormTest, public ::testing::WithParamInterface<OvertakenCase>
{
};

TEST_P(OvertakenEditTest, IsToldAndFollowsTheStoredToken)
{
    const OvertakenCase row = GetParam();
    // A renamed token still exists; a deleted token, or one moved to the other device's local
    // keychain, is gone.
    const bool gone = row.change != Elsewhere::renamed;
    // A second device working on the same store as this profile.
    TempDevice laptop(device, 0);
    const TokenKeychain laptopKeychain{KeychainWrapper(laptop.keychain())};
    auto renamed = makeToken(QStringLiteral("Elsewhere"), QStringLiteral("alice"), token->Secret, 0, 1);
    // The copy gets the same id, so the rewrite below replaces this token rather than adding
    // another.
    renamed->id = token->id;
    switch (row.change) {
    case Elsewhere::renamed:
        ASSERT_EQ(laptopKeychain.rewrite(*token, *renamed), TokenKeychain::Write::written);
        break;
    case Elsewhere::deleted:
        ASSERT_TRUE(keychainSetup::deleteFromKeychain(laptopKeychain, *token));
        break;
    case Elsewhere::movedToItsLocalKeychain:
        ASSERT_TRUE(keychainSetup::moveToLocal(KeychainWrapper(laptop.keychain()), token->TokenID));
        break;
    }
    // Reading the list again here stands for a sync that came before "Update Token" is pressed.
    if (row.syncedFirst)
        list.loadTokens();
    const QString goneText =
        QStringLiteral("Example (alice) is no longer in the Cloud Keychain: another device deleted "
                       "it or moved it to its own Local Keychain, so this edit can no longer be "
                       "saved.");
    // The notice counts only when it is visible and its text matches exactly.
    const auto saysGone = [this, &goneText] {
        const auto* notice = page->findChild<QLabel*>(QStringLiteral("editTokenGoneText"));
        return notice && notice->isVisible() && notice->text() == goneText;
    };
    // Once the list has been read again, a gone token is reported on the page itself, with no
    // alert and no change of page.
    if (gone && row.syncedFirst) {
        WAIT_UNTIL(saysGone());
        EXPECT_FALSE(alert.isPresented());
        EXPECT_TRUE(pagesShown.isEmpty());
        return;
    }

    // Without such a notice, the user edits and presses Update, and the save itself finds out
    // about the change.
    retype(page->issuerField(), QStringLiteral("Mine"));
    ASSERT_TRUE(userClick(update));
    ASSERT_TRUE(alert.isPresented());
    EXPECT_EQ(alert.title, QStringLiteral("Token not updated"));
    EXPECT_TRUE(alert.text.contains(QStringLiteral("changed or removed on another device")))
        << alert.text.toStdString();
    // For a gone token the alert also explains the two ways it can have gone.
    if (gone) {
        EXPECT_EQ(alert.explain, QStringLiteral("It is no longer in the Cloud Keychain: the other device deleted it "
                                                "or moved it to its own Local Keychain."));
    }
    // Dismissing the alert lets the page show what it now knows.
    alert.setIsPresented(false);
    if (gone) {
        WAIT_UNTIL(saysGone());
        EXPECT_TRUE(pagesShown.isEmpty());
        EXPECT_EQ(page->issuerField()->edit()->text(), QStringLiteral("Mine"));
        // The notice comes with the typed text kept and Update disabled, and the list holds only
        // the other token.
        EXPECT_FALSE(update->isEnabled());
        EXPECT_EQ(list.tokenListIds(), QList<QUuid>({other->id}));
        return;
    }
    EXPECT_EQ(page->issuerField()->edit()->text(), QStringLiteral("Mine")) << "what was typed stays to apply again";
    EXPECT_EQ(page->usernameField()->edit()->text(), QStringLiteral("alice"));
    EXPECT_TRUE(pagesShown.isEmpty());
    // The retry saves over the token as it is now stored.
    ASSERT_TRUE(userClick(update)) << "the typed change is saved over the stored token as it is";
    EXPECT_FALSE(alert.isPresented()) << "the retry is saved";
    EXPECT_EQ(list.tokenList().value(token->id)->Issuer, QStringLiteral("Mine"));
    // The renamed item's TokenID no longer exists, so the retry rewrote that item rather than
    // adding one beside it.
    EXPECT_FALSE(readItem(renamed->TokenID).has_value()) << "rewritten, not added beside";
}

// Each of the three changes is run with and without a prior sync. The row name becomes the test's
// name.
INSTANTIATE_TEST_SUITE_P(
    EditForm, OvertakenEditTest,
    ::testing::Values(OvertakenCase{"RenamedElsewhere", Elsewhere::renamed, false},
                      OvertakenCase{"RenamedElsewhereAndSynced", Elsewhere::renamed, true},
                      OvertakenCase{"DeletedElsewhere", Elsewhere::deleted, false},
                      OvertakenCase{"DeletedElsewhereAndSynced", Elsewhere::deleted, true},
                      OvertakenCase{"MovedToItsLocalKeychain", Elsewhere::movedToItsLocalKeychain, false},
                      OvertakenCase{"MovedToItsLocalKeychainAndSynced", Elsewhere::movedToItsLocalKeychain, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- QR files

class QRSaveTest : public EditFormTest
{
protected:
    QRSaveTest()
    {
        // Every text given to the QR maker is recorded. A white 64×64 image stands for the
        // drawing, and no image at all is returned when canDraw is false.
        services.makeQRImage = [this](const QString& text) -> std::optional<QImage> {
            encoded.append(text);
            if (!canDraw)
                return std::nullopt;
            QImage image(64, 64, QImage::Format_RGB32);
            image.fill(Qt::white);
            return image;
        };
        // Each offered file name is recorded, and the answer is a path inside the temporary
        // directory.
        services.askSavePath = [this](const QString& name) {
            offeredNames.append(name);
            return dir.filePath(name);
        };
        // Unlock requests are counted, and the export goes on only when the login succeeds.
        // Otherwise the continuation is dropped.
        services.unlockExport = [this](std::function<void()> proceed) {
            ++unlockRequests;
            if (unlockSucceeds)
                proceed();
        };
        // The page takes the services as they are when it is built.
        page.reset();
        // From the model, as above: no list is built here.
        list.selectToken(token->id);
        page = std::make_unique<EditTokenView>(services);
        showActive(page.get());
    }

    // The temporary directory is removed with its contents when the test ends.
    QTemporaryDir dir;
    QStringList encoded;
    QStringList offeredNames;
    bool canDraw = true;
    bool unlockSucceeds = true;
    int unlockRequests = 0;
};

TEST_F(QRSaveTest, SavesThePNGReadableByTheUserAlone)
{
    // Export protection is switched off for this test.
    prefs.insert(QStringLiteral("protectExport"), false);
    TokenActions(services, token->id).saveQRImage();
    // The offered name is built from the issuer: "Example" becomes "Example_Token.png".
    ASSERT_EQ(offeredNames, QStringList({QStringLiteral("Example_Token.png")}));
    const QString path = dir.filePath(offeredNames.first());
    EXPECT_EQ(QImageReader(path).format(), QByteArray("png"));
    // Neither group nor others may read the saved file.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    EXPECT_EQ(unlockRequests, 0) << "exports are not protected";
    ASSERT_EQ(encoded.size(), 1);
    // The QR holds an otpauth URI labelled issuer:account, with the stored secret.
    EXPECT_TRUE(encoded.first().startsWith(QStringLiteral("otpauth://totp/Example:alice?secret=GEZDGNBV")));
}

TEST_F(QRSaveTest, ProtectedExportsAskForTheLoginFirst)
{
    // Exports are protected when the preference is unset, and here the login fails.
    unlockSucceeds = false; // protected unless switched off
    TokenActions(services, token->id).saveQRImage();
    EXPECT_EQ(unlockRequests, 1);
    // A refused login stops the export before anything is encoded or a path is asked for.
    EXPECT_TRUE(encoded.isEmpty()) << "the secret was encoded before the login";
    EXPECT_TRUE(offeredNames.isEmpty());
    unlockSucceeds = true;
    // The page's backup action goes through the same unlock, which now succeeds.
    page->backupTokenQR();
    EXPECT_EQ(unlockRequests, 2);
    EXPECT_EQ(offeredNames.size(), 1);
}

TEST_F(QRSaveTest, ALoginThatAnswersAfterTheFormIsGoneStillSaves)
{
    std::function<void()> pending;
    // The continuation is kept but not called, so the login answers later.
    services.unlockExport = [&pending](std::function<void()> proceed) { pending = std::move(proceed); };
    page = std::make_unique<EditTokenView>(services);
    page->backupTokenQR();
    // The page is destroyed before the login answers.
    page.reset();
    ASSERT_TRUE(pending);
    // Even so, the continuation must still write the file without its page.
    pending();
    EXPECT_EQ(offeredNames, QStringList({QStringLiteral("Example_Token.png")}));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(offeredNames.value(0))));
}

TEST_F(QRSaveTest, AQRThatCannotBeMadeIsReportedAndNothingSaved)
{
    // No image can be made, so an alert is raised, no name is offered and the directory stays
    // empty.
    canDraw = false;
    TokenActions(services, token->id).saveQRImage();
    EXPECT_TRUE(offeredNames.isEmpty());
    EXPECT_TRUE(alert.isPresented());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(QRSaveTest, AFailedWriteIsReported)
{
    // The "missing" subfolder is never created, so writing into it fails.
    services.askSavePath = [this](const QString& name) { return dir.filePath(QStringLiteral("missing/") + name); };
    TokenActions(services, token->id).saveQRImage();
    EXPECT_TRUE(alert.isPresented());
    EXPECT_EQ(alert.title, QStringLiteral("QR Code not saved"));
}

TEST_F(QRSaveTest, TheBackupEncodesTheTokenAsLoaded)
{
    // The retyped issuer is never saved, so the backup encodes the token as loaded, named
    // "Example".
    retype(page->issuerField(), QStringLiteral("Changed"));
    page->backupTokenQR();
    ASSERT_EQ(offeredNames.size(), 1);
    EXPECT_EQ(offeredNames.first(), QStringLiteral("Example_Token.png"));
    EXPECT_TRUE(encoded.first().contains(QStringLiteral("Example:alice")));
}

} // namespace
