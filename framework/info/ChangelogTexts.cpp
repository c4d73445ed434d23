// The release notes, newest version first.
#include "framework/info/Changelog.h"
#include "framework/info/InfoTextParts.h"
#include "framework/info/InfoTextsInternal.h"

using namespace InfoTextParts;

QString loglineSymbol(loglineType type)
{
    switch (type) {
    case loglineType::entry:
        return QStringLiteral("minus");
    case loglineType::bug:
        return QStringLiteral("ladybug");
    case loglineType::feature:
        return QStringLiteral("star");
    case loglineType::request:
        return QStringLiteral("staroflife.fill");
    }
    return QStringLiteral("minus");
}

namespace {

InfoBlock version(const QString& number)
{
    return block(InfoBlock::Kind::version, {}, tr("Version ") + number);
}

InfoBlock change(loglineType type, const QString& title, const QString& explanation = {}, int indent = 0)
{
    InfoBlock b = block(InfoBlock::Kind::change, loglineSymbol(type), title, explanation);
    b.indent = indent;
    return b;
}

constexpr auto entry = loglineType::entry;
constexpr auto bug = loglineType::bug;
constexpr auto feature = loglineType::feature;
constexpr auto request = loglineType::request;

QString thanksReporter()
{
    return tr(" Thanks to the user who reported it.");
}

std::vector<InfoBlock> versions210To217()
{
    return {
        version(QStringLiteral("2.1.7")),
        change(bug, tr("Taskbar entry issue"),
               tr("The taskbar entry now goes away when the main window closes with \"Disable taskbar entry\" on.") +
                   thanksReporter()),

        version(QStringLiteral("2.1.6")),
        change(request, tr("Reduced CPU usage of progress animation"),
               tr("A new way of animating the progress bar cuts its CPU use by almost half, at the cost of some "
                  "smoothness.")),

        version(QStringLiteral("2.1.5")),
        change(bug, tr("Fixed crash on malformed QRCode"),
               tr("A malformed otpauth URL no longer crashes Orvane.") + thanksReporter()),
        change(bug, tr("Fixed window resize on authenticate prompt"),
               tr("The main window no longer resizes itself when the login screen is shown at start-up.") +
                   thanksReporter()),
        change(bug, tr("Removed hover text in small toolbar icons"),
               tr("The hover captions of the small drop-down buttons made the icons move; they are tool tips now.")),
        change(feature, tr("Compact Tokens in Toolbar option"),
               tr("A new option shows compact tokens in the drop-down window. Thanks to the reviewer who asked for "
                  "it.")),

        version(QStringLiteral("2.1.4")),
        change(bug, tr("Open New Window issue"),
               tr("Reopening the main window with Ctrl+O did not always work; a workaround now opens a fresh main "
                  "window. Thanks to the user who helped.")),
        change(bug, tr("Fixed minibutton label click issue"),
               tr("Fixed an issue where not clicking on the icon or text didn't activate the button in the Toolbar "
                  "window.")),
        change(bug, tr("CPU usage in Toolbar only"),
               tr("Orvane no longer uses CPU while idle in toolbar-only mode after start-up. Thanks to the user who "
                  "found it.")),
        change(feature, tr("Add handling for otpauth urls"),
               tr("if you Click on an otpauth or otpauth-migration url, Orvane will automatically open and handle the "
                  "request.")),

        version(QStringLiteral("2.1.3")),
        change(bug, tr("Add Disable Progress Animation in preferences"),
               tr("The smooth progress-bar animation causes the high CPU use; the energy preferences can now turn it "
                  "off.")),
        change(bug, tr("TokenTimer stall when opening main window"),
               tr("The progress bar no longer stalls when the main window is opened in toolbar-only mode.") +
                   thanksReporter()),
        change(bug, tr("Refactor window open handling"),
               tr("Opening the main window no longer shows a stale window.") + thanksReporter()),

        version(QStringLiteral("2.1.2")),
        change(bug, tr("Unintentional CPU usage"),
               tr("The progress bar is no longer drawn in the background while no window is visible.") +
                   thanksReporter()),
        change(bug, tr("Minor textual changes"), tr("Typing and grammar corrections.") + thanksReporter()),
        change(bug, tr("Faulty review link"),
               tr("Fixed the link in the \"Leave a review\" button on the send feedback page.")),
        change(feature, tr("First Run Keychain selection"),
               tr("The first start now asks which keychain to use, so it is always clear which one is in use.")),
        change(feature, tr("More clarity in the Cloud Preference Pane"),
               tr("The Cloud preferences make clear that the keychain choice can be changed at any time, with less "
                  "clutter.")),

        version(QStringLiteral("2.1.1")),
        change(bug, tr("Token migration defaulted to Cloud Keychain"),
               tr("Converted tokens of version 1.5 no longer go to the Cloud Keychain unasked; you choose the "
                  "keychain.") +
                   thanksReporter()),
        change(bug, tr("Move Tokens duplicates issue"),
               tr("Moving tokens between the Cloud and the Local Keychain now detects duplicates.") + thanksReporter()),
        change(bug, tr("Open Window From ToolBar issue"),
               tr("The drop-down's open-main-window button and Ctrl+O now always open a window.") + thanksReporter()),
        change(feature, tr("Configurable Icons in Toolbar Window"),
               tr("The application preferences offer small icons in the drop-down window. Thanks to the user who "
                  "asked for it.")),
        change(feature, tr("Version check of other devices"),
               tr("The version check makes sure Orvane on this computer and on the other devices of your cloud "
                  "account are compatible.")),
    };
}

std::vector<InfoBlock> versions200To210()
{
    InfoBlock intro = text(tr("This release features great improvements, including switching between the Cloud and "
                              "Local Keychain."));
    return {
        version(QStringLiteral("2.1.0")),
        intro,
        change(request, tr("Make using the Cloud Keychain optional"),
               tr("Version 2 was meant to work with the Cloud Keychain only; we overlooked the cases where that is "
                  "unwanted. Thanks to the users who asked for it.")),
        change(feature, tr("Cloud Preferences"),
               tr("New preferences turn the Cloud Keychain on or off, which switches between the Cloud and the Local "
                  "Keychain.")),
        change(feature, tr("Keychain switching Shortcuts"),
               tr("Added shortcuts to toggle the use of the Cloud Keychain:\nCtrl+Shift+C (Cloud) to enable, "
                  "Ctrl+Shift+L (Local) to disable.")),
        change(feature, tr("Added FAQ for Keychain (switching)"),
               tr("Added 2 FAQ entries explaining the consequences of using the two keychains to manage your "
                  "tokens.")),
        change(feature, tr("Move Tokens between Keychains"),
               tr("With two keychains in use, tokens can now be moved between them.")),
        change(feature, tr("Text search for tokens"),
               tr("We have added text searching for a token, so you can now type something and hit enter to copy the "
                  "OTP for the desired token")),
        change(feature, tr("1 Click Token Copy"),
               tr("A new token preference copies with one click in the main window; by default the main window still "
                  "copies on the second click, the drop-down window on the first.")),
        change(bug, tr("Keyboard scrolling issue"),
               tr("Fixed an issue where the token list didn't scroll when using the arrow keys to navigate.")),

        version(QStringLiteral("2.0.2")),
        change(bug, tr("Obfuscated ToolBarWindow Buttons"),
               tr("With an automatically hiding panel the drop-down window's buttons were out of reach.") +
                   thanksReporter()),
        change(bug, tr("High Contrast Input field issue"),
               tr("In dark mode with increased contrast the token input fields were white and unusable.") +
                   thanksReporter()),
        change(bug, tr("Error Sound on second click of menu bar icon"),
               tr("A second click on the tray icon made an error sound because of a wrong visibility toggle.") +
                   thanksReporter()),
        change(entry, tr("Implemented a Synchronising screen"),
               tr("The synchronising screen is more informative then a blank startup screen, especially when having a "
                  "lot of Tokens.")),

        version(QStringLiteral("2.0.1")),
        change(bug, tr("Crash on Token Migration"), tr("See 'Base32 lowercased issue crash'")),
        change(bug, tr("Base32 lowercased issue crash"),
               tr("The previous generation accepted some malformed Base32 secrets, which showed up when tokens were "
                  "converted. Tokens that cannot be corrected are not loaded and must be repaired by hand. Thanks to "
                  "the users who reported it.")),
        change(bug, tr("Toolbar window layout issue"),
               tr("With the tray icon near the right screen edge the drop-down window could leave the screen.") +
                   thanksReporter()),
        change(entry, tr("Toolbar window mouse detection"),
               tr("Leaner code to detect the mouse leaving the toolbar window, so it can close gracefully.")),
        change(bug, tr("Toolbar window exceeding bounds"),
               tr("With many tokens the drop-down window could grow taller than the screen.") + thanksReporter()),
        change(bug, tr("Minor textual updates"), tr("Small text and grammar corrections.") + thanksReporter()),

        version(QStringLiteral("2.0.0")),
        change(entry, tr("Complete rebuild, from the ground up"),
               tr("The old version 1 was rebuilt from scratch as a multi-device platform.")),
        change(entry, tr("Migrate your old tokens"),
               tr("Old tokens are found at start-up and can be converted; your password may be asked once per old "
                  "token.")),
        change(entry, tr("Secure Cloud Keychain Sharing"),
               tr("Your tokens reach all your devices through the Cloud Keychain, also a new or reinstalled one.")),
        change(entry, tr("Import and Export functionality"),
               tr("Import and export are built in. Exported tokens belong in an encrypted folder or disk; see the "
                  "information pages.")),
        change(entry, tr("Import Googles proprietary multi-token QR"),
               tr("Drop in the multi-token export QR code of that authenticator (up to 10 tokens) to import all its "
                  "tokens at once.")),
        change(entry, tr("Inter-device list-change notifications"),
               tr("Keep up to date on changes on your tokens when another device alters them.")),
        change(entry, tr("Extensive configuration options"),
               tr("configure it to be energy efficient and just the way you like it. Missing anything? Drop us a "
                  "line.")),
        change(entry, tr("Orvane for devices:")),
        change(entry, tr("The tray drop-down 1.0"),
               tr("The same seamless experience one click away, without opening the main window."), 20),
        change(entry, tr("The login launcher 1.0"),
               tr("Orvane starts with your desktop session when you want it to, and shows your codes from the tray."),
               20),
        heading(tr("Notes"), tr("for version 2.0.0:")),
        text(tr("Thank you for all your mails and your support. We hope you like the new version as much as we liked "
                "making it.")),
    };
}

} // namespace

namespace InfoTexts {

InfoPage changelogPage()
{
    InfoPage p = page(QStringLiteral("changelog"), QStringLiteral("info.circle"), tr("What's new in this version"));
    p.body = versions210To217();
    for (InfoBlock& block : versions200To210())
        p.body.push_back(std::move(block));
    return p;
}

} // namespace InfoTexts
