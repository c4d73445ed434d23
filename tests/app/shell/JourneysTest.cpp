// A user's keyboard through the real program: the add form saves on Return and clears on Escape, the lists in the
// main window and the drop-down move, copy and select by typing, the Menu key and Shift+F10 open the selected token's
// menu, alerts, the password prompt, a token's menu and a file dialog answer their keys, a text field pastes and Ctrl+C
// elsewhere copies the selected code. Codes are checked against liboath; opened links reach the import review. A normal
// day's log holds no warning.
#include "tests/app/shell/RunningOrvane.h"
#include "tests/messages/MigrationPayloads.h"
#include "tests/support/OathCode.h"

#include <QRegularExpression>
#include <ctime>

namespace {

struct Token
{
    QString issuer;
    QString account;
    QString secret;
};

const Token alpha{QStringLiteral("Alpha"), QStringLiteral("alice"), QStringLiteral("JBSWY3DPEHPK3PXP")};
const Token bravo{QStringLiteral("Bravo"), QStringLiteral("bob"), QStringLiteral("GEZDGNBVGY3TQOJQ")};
const Token charlie{QStringLiteral("Charlie"), QStringLiteral("carol"), QStringLiteral("MFRGGZDFMZTWQ2LK")};

class Journeys : public RunningOrvane
{
protected:
    void SetUp() override
    {
        RunningOrvane::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        startOrvane();
        ASSERT_TRUE(waitFor([this] { return mainWindowShown(); })) << appLog().toStdString();
    }
    // Copying in the last seconds of a period is refused by default; these journeys copy whenever they like.
    QByteArray extraDefaults() const override { return R"(, "enableCopyProtection": false)"; }

    // Whether the copied text is the token's code now or a few seconds ago (a period may have ended meanwhile).
    static bool isCodeOf(const Token& token, const std::optional<QString>& copied)
    {
        if (!copied)
            return false;
        const QString digits = QString(*copied).remove(QRegularExpression(QStringLiteral("\\s")));
        const time_t now = std::time(nullptr);
        return digits == oathCode(token.secret, now) || digits == oathCode(token.secret, now - 5);
    }

    void openAddForm()
    {
        ASSERT_TRUE(key(QStringLiteral("ctrl+n")));
        ASSERT_TRUE(waitFor([this] { return textFieldTakesTyping(); })) << "the add form's issuer field has the focus";
    }

    // Through the form: typed issuer and account, the secret pasted as issuers print it, then Return. The token page
    // then shows the new token selected, whose code Ctrl+C copies with no text field focused.
    void addToken(const Token& token)
    {
        openAddForm();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(type(token.issuer));
        ASSERT_TRUE(key(QStringLiteral("Tab")));
        ASSERT_TRUE(type(token.account));
        ASSERT_TRUE(key(QStringLiteral("Tab")));
        QString printed = token.secret.toLower();
        for (int at = printed.size() - 4; at > 0; at -= 4)
            printed.insert(at, u' ');
        setClipboard(printed.toUtf8());
        ASSERT_TRUE(key(QStringLiteral("ctrl+v")));
        ASSERT_TRUE(key(QStringLiteral("Return")));
        EXPECT_TRUE(waitFor([&] {
            key(QStringLiteral("ctrl+c"));
            return isCodeOf(token, clipboard());
        })) << "the saved token is selected and Ctrl+C copies its code; the clipboard holds "
            << clipboard().value_or(QString()).toStdString() << ", the keyboard is with "
            << server
                   .run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")})
                   .value_or(QString())
                   .toStdString()
            << '\n'
            << appLog().toStdString();
    }

    // Presses `keys` (if any) and Return; true when the clipboard then holds the token's code.
    bool returnCopies(const QString& keys, const Token& token)
    {
        setClipboard("nothing yet");
        if (!keys.isEmpty())
            key(keys);
        key(QStringLiteral("Return"));
        std::optional<QString> copied;
        waitFor([&] {
            copied = clipboard();
            return copied && copied != QStringLiteral("nothing yet");
        });
        return isCodeOf(token, copied);
    }

    // In the drop-down: `keys`, then `typed`, then Return copy the token's code, and the drop-down closes. Each step
    // here means the same when repeated, so a step whose keys went astray (once seen while the reopened window had
    // the X keyboard but Qt did not yet count it active) is pressed again.
    bool dropDownCopies(const QString& keys, const QString& typed, const Token& token)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!dropDownShown() && !openDropDown())
                continue;
            setClipboard("nothing yet");
            if (!keys.isEmpty())
                key(keys);
            if (!typed.isEmpty())
                type(typed);
            key(QStringLiteral("Return"));
            std::optional<QString> copied;
            if (!waitFor(
                    [&] {
                        copied = clipboard();
                        return copied && copied != QStringLiteral("nothing yet");
                    },
                    waitCeilingMs))
                continue;
            return isCodeOf(token, copied) && waitFor([this] { return !dropDownShown(); });
        }
        return false;
    }

    // Open and holding the keyboard, so what is typed next is its own.
    bool openDropDown()
    {
        key(QStringLiteral("shift+alt+ctrl+o"));
        return waitFor([this] {
            return server.run(QStringLiteral("xdotool"),
                              {QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")}) ==
                   QStringLiteral("Orvane tokens\n");
        });
    }
};

TEST_F(Journeys, TheAddFormSavesOnReturnAndEscapeClearsIt)
{
    // Escape on a filled form clears it: what is typed after it stands alone.
    openAddForm();
    ASSERT_TRUE(type(QStringLiteral("Leftover")));
    ASSERT_TRUE(key(QStringLiteral("Escape")));
    ASSERT_TRUE(type(QStringLiteral("Kept")));
    ASSERT_TRUE(key(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(key(QStringLiteral("ctrl+c")));
    EXPECT_TRUE(waitFor([this] { return clipboard() == QStringLiteral("Kept"); }))
        << clipboard().value_or(QString()).toStdString();
    ASSERT_TRUE(key(QStringLiteral("Escape")));

    addToken(alpha);
    EXPECT_TRUE(returnCopies({}, alpha)) << "Return on the token page copies the selected code";
}

// A normal day with the cloud off: the start and an add log no warning, and no detail nobody asked for.
TEST_F(Journeys, ANormalStartAndAnAddLogNoWarning)
{
    addToken(alpha);
    for (const QString& line : appLog().split(u'\n', Qt::SkipEmptyParts)) {
        EXPECT_FALSE(line.startsWith(QStringLiteral("warning orvane"))) << line.toStdString();
        EXPECT_FALSE(line.startsWith(QStringLiteral("debug "))) << line.toStdString();
    }
}

TEST_F(Journeys, TheListsMoveCopyAndSelectByTyping)
{
    for (const Token& token : {alpha, bravo, charlie}) {
        addToken(token);
        ASSERT_FALSE(HasFailure()) << token.issuer.toStdString();
    }

    // The main window's list.
    EXPECT_TRUE(returnCopies(QStringLiteral("Home"), alpha));
    EXPECT_TRUE(returnCopies(QStringLiteral("End"), charlie));
    EXPECT_TRUE(returnCopies(QStringLiteral("Up"), bravo));
    EXPECT_TRUE(returnCopies(QStringLiteral("Down"), charlie));
    ASSERT_TRUE(type(QStringLiteral("br")));
    EXPECT_TRUE(returnCopies({}, bravo)) << "typing the first letters selects the token";

    // The drop-down's list; a copy closes it.
    EXPECT_TRUE(dropDownCopies(QStringLiteral("Home"), {}, alpha));
    EXPECT_TRUE(dropDownCopies({}, QStringLiteral("ch"), charlie)) << "typing the first letters selects the token";
    EXPECT_TRUE(dropDownCopies(QStringLiteral("End Up"), {}, bravo));
}

// "Copy Token" is the first entry of a token's menu in either window; the drop-down's last one opens the main window.
TEST_F(Journeys, TheMenuKeyAndShiftF10OpenTheSelectedTokensMenu)
{
    addToken(alpha);
    addToken(bravo);
    ASSERT_FALSE(HasFailure());

    EXPECT_TRUE(returnCopies(QStringLiteral("Home Menu Down"), alpha)) << "the Menu key, in the main window";
    EXPECT_TRUE(returnCopies(QStringLiteral("Home shift+F10 Down"), alpha)) << "Shift+F10, in the main window";

    ASSERT_TRUE(openDropDown());
    setClipboard("nothing yet");
    ASSERT_TRUE(key(QStringLiteral("Home Menu Down Return")));
    EXPECT_TRUE(waitFor([this] { return isCodeOf(alpha, clipboard()); })) << "the Menu key, in the drop-down";
    ASSERT_TRUE(dropDownShown());
    ASSERT_TRUE(key(QStringLiteral("End shift+F10 Down Down Return")));
    EXPECT_TRUE(waitFor([this] { return mainWindowShown() && !dropDownShown(); })) << "Shift+F10, in the drop-down";
}

TEST_F(Journeys, AlertsAndThePasswordPromptAnswerReturnAndEscape)
{
    addToken(alpha);
    addToken(bravo);
    ASSERT_FALSE(HasFailure());

    // The kit's alert: Escape cancels, Return presses the default button ("Delete 'Bravo'").
    const QString deleteAlert = QStringLiteral("^Delete Token\\?$");
    ASSERT_TRUE(key(QStringLiteral("ctrl+Delete")));
    ASSERT_TRUE(waitFor([&] { return windowShown(deleteAlert); })) << appLog().toStdString();
    ASSERT_TRUE(key(QStringLiteral("Escape")));
    ASSERT_TRUE(waitFor([&] { return !windowShown(deleteAlert); })) << "Escape cancels the alert";
    EXPECT_TRUE(returnCopies({}, bravo)) << "the token is still there";
    ASSERT_TRUE(key(QStringLiteral("ctrl+Delete")));
    ASSERT_TRUE(waitFor([&] { return windowShown(deleteAlert); }));
    ASSERT_TRUE(key(QStringLiteral("Return")));
    ASSERT_TRUE(waitFor([&] { return !windowShown(deleteAlert); }));
    EXPECT_TRUE(returnCopies(QStringLiteral("End"), alpha)) << "Return deleted the selected token";

    // The export is locked: Return on its page asks for the password; the prompt answers Escape and Return.
    const QString prompt = QStringLiteral("^Authentication$");
    ASSERT_TRUE(key(QStringLiteral("ctrl+shift+e")));
    ASSERT_TRUE(key(QStringLiteral("Return")));
    ASSERT_TRUE(waitFor([&] { return windowShown(prompt); })) << appLog().toStdString();
    ASSERT_TRUE(key(QStringLiteral("Escape")));
    ASSERT_TRUE(waitFor([&] { return !windowShown(prompt); })) << "Escape cancels the prompt";
    ASSERT_TRUE(key(QStringLiteral("Return")));
    ASSERT_TRUE(waitFor([&] { return windowShown(prompt); }));
    ASSERT_TRUE(type(QStringLiteral("not the password")));
    ASSERT_TRUE(key(QStringLiteral("Return")));
    EXPECT_TRUE(waitFor([this] { return appLog().contains(QStringLiteral("authentication refused")); }))
        << "Return submits the password\n"
        << appLog().toStdString();
    EXPECT_FALSE(appLog().contains(QStringLiteral("not the password"))) << "the password never reaches the log";
}

// A switch to the cloud without an account, with a local token to offer moving: the sign-in sheet, on top and
// active, takes the keys. Tab reaches its quit button (Return there ends the program); Return where it starts
// stays on the local keychain, and the offer that followed the switch goes with it.
struct SheetKeys
{
    ORVANE_ROW_NAME(SheetKeys)
    const char* name;
    const char* keys;
    bool quits;
};

constexpr SheetKeys kSheetKeys[] = {
    {"ReturnWhereItStarts", "Return", false},
    {"TabThenReturn", "Tab Return", true},
};

class SignInSheetOverTheMoveOffer : public Journeys, public ::testing::WithParamInterface<SheetKeys>
{
};

TEST_P(SignInSheetOverTheMoveOffer, TakesTheKeys)
{
    addToken(alpha);
    ASSERT_FALSE(HasFailure());
    const QString sheet = QStringLiteral("^Cloud account$");
    ASSERT_TRUE(key(QStringLiteral("ctrl+shift+c")));
    ASSERT_TRUE(waitFor([&] { return windowShown(sheet); })) << appLog().toStdString();
    EXPECT_TRUE(waitFor([&] { return hasKeyboard(sheet); })) << "the sheet on top has not the keyboard";
    ASSERT_TRUE(key(QString::fromLatin1(GetParam().keys)));
    if (GetParam().quits) {
        EXPECT_TRUE(app.waitForFinished(waitCeilingMs)) << "Tab did not reach the quit button";
        return;
    }
    EXPECT_TRUE(waitFor([&] { return windowShown(QStringLiteral("^Orvane - Local$")) && !windowShown(sheet); }))
        << "Return did not press the Local Keychain button";
    EXPECT_TRUE(waitFor([&] { return !windowShown(QStringLiteral("^Migrate")); }));
    EXPECT_TRUE(waitFor([this] { return hasKeyboard(QStringLiteral("^Orvane - Local$")); }));
}

INSTANTIATE_TEST_SUITE_P(Keys, SignInSheetOverTheMoveOffer, ::testing::ValuesIn(kSheetKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// A token's menu takes Down and Return although the token page keeps those keys from its widgets, and the file
// dialog it opens answers Escape.
class UnlockedExport : public Journeys
{
protected:
    QByteArray extraDefaults() const override { return Journeys::extraDefaults() + R"(, "protectExport": false)"; }
};

TEST_F(UnlockedExport, ATokensMenuAndItsFileDialogAnswerTheirKeys)
{
    addToken(alpha);
    ASSERT_FALSE(HasFailure());
    // The first tile sits right of the sidebar, under the toolbar.
    const QRect main = geometry(
        windows({QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^Orvane - ")}).value(0));
    ASSERT_TRUE(main.isValid());
    const auto shownWindows = [this] {
        return windows({QStringLiteral("--onlyvisible"), QStringLiteral("--classname"), QStringLiteral("orvane")})
            .size();
    };
    const qsizetype before = shownWindows();
    ASSERT_TRUE(server.run(QStringLiteral("xdotool"),
                           {QStringLiteral("mousemove"), QString::number(main.left() + main.width() * 6 / 10),
                            QString::number(main.top() + 90), QStringLiteral("click"), QStringLiteral("3")}));
    ASSERT_TRUE(waitFor([&] { return shownWindows() > before; })) << "the token's menu opens";
    // Copy, Edit, then "Save as QRCode Image".
    const QString saveDialog = QStringLiteral("^Save QR Code$");
    ASSERT_TRUE(key(QStringLiteral("Down")));
    ASSERT_TRUE(key(QStringLiteral("Down")));
    ASSERT_TRUE(key(QStringLiteral("Down")));
    ASSERT_TRUE(key(QStringLiteral("Return")));
    ASSERT_TRUE(waitFor([&] { return windowShown(saveDialog); })) << appLog().toStdString();
    ASSERT_TRUE(key(QStringLiteral("Escape")));
    EXPECT_TRUE(waitFor([&] { return !windowShown(saveDialog); })) << "Escape cancels the file dialog";
    EXPECT_TRUE(returnCopies({}, alpha)) << "and the keys are the token page's again";
}

} // namespace

namespace {

// An opened link, as the desktop hands it over: the review offers its tokens, and the secret is in no process's
// command line for longer than it takes to read it.
using OpenedLinks = RunningOrvane;

QByteArray commandLine(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(OpenedLinks, ALinkAtTheFirstStartIsReviewedAndLeavesNoSecretInTheCommandLine)
{
    startOrvane({QStringLiteral("otpauth://totp/ACME:jo@example.com?secret=JBSWY3DPEHPK3PXP&issuer=ACME")});
    ASSERT_TRUE(waitFor([this] { return appLog().contains(QStringLiteral("1 token up for review")); }))
        << appLog().toStdString();
    const QByteArray shown = commandLine(app.processId());
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_FALSE(shown.contains("JBSWY3DPEHPK3PXP")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("otpauth")) << shown.toStdString();

    // A migration link handed to the running program: its tokens are up for review in their turn.
    using namespace MigrationPayloads;
    const QUrl migration =
        url(payload({entry("twenty bytes secret!", QStringLiteral("Globex"), QStringLiteral("ann")),
                     entry("another secret here", QStringLiteral("Initech"), QStringLiteral("bob"))}));
    EXPECT_EQ(startAgain({QString::fromLatin1(migration.toEncoded())}), 0);
    EXPECT_TRUE(waitFor([this] { return appLog().contains(QStringLiteral("2 tokens up for review")); }))
        << appLog().toStdString();
    EXPECT_FALSE(appLog().contains(QStringLiteral("JBSWY3DPEHPK3PXP"))) << "the secret never reaches the log";
}

} // namespace
