// The pages on where the tokens live, how they are protected and how the cloud account is set up.
#include "framework/info/InfoTextParts.h"
#include "framework/info/InfoTextsInternal.h"

using namespace InfoTextParts;

namespace {

// Shared by the "secretStored" and "isKeychainSafe" pages, so both describe the sealing in the
// same words and under the same translation.
QString sealingText()
{
    return tr("Every item is sealed with AES-256-GCM before it is written to the keychain database, and each sealed "
              "item is tied to its place in it: without the key nobody can read your secrets, and an item that was "
              "changed or moved is refused rather than read.");
}

// The cloud folder as the texts show it: the path from settings, already shortened with "~" by
// InfoSettings, or a generic phrase when there is no account or the folders were never set.
QString cloudFolderText(const InfoSettings& settings)
{
    return settings.cloudFolder.isEmpty() ? tr("the cloud account folder") : settings.cloudFolder;
}

// Builds the "secretStored" page from settings. The text that names the two keychain.db files
// fills %1 with the data folder and %2 with cloudFolderText; with no cloud account, for example,
// %2 becomes "the cloud account folder". The sealing text and the key-storage sentence are joined
// with one space into a single paragraph.
InfoPage whereAreTheSecrets(const InfoSettings& settings)
{
    InfoPage p =
        faqPage(QStringLiteral("secretStored"), QStringLiteral("internaldrive"), tr("Where are my Secrets Stored?"));
    // Its texts outgrow the window at the pages' 12-point type, so they scroll; the link row below stays in view.
    p.body = {
        text(tr("The Token configuration, including the shared secret are safely stored in the Cloud Keychain, or in "
                "the Local Keychain while the Cloud is off. ")),
        divider(),
        line(QStringLiteral("checkmark.shield"),
             tr("Each token is one item in the keychain database, and Orvane keeps its secret nowhere else on disk. "
                "The secret is sealed; the issuer and the account name are not: they can be read in the keychain "
                "database and in the change messages of your cloud account.")),
        divider(),
        text(sealingText() + u' ' +
             tr("The keys of both keychains are kept in your desktop's keyring (Secret Service) or, when no keyring "
                "answers, in a key file only you can read beside each database (keychain.key): in this computer's "
                "data folder for the Local Keychain, in the cloud account folder for the Cloud Keychain.")),
        divider(),
        text(tr("You can find your Tokens in the keychain database on your computer: %1/keychain.db holds the Local "
                "Keychain, %2/keychain.db the Cloud Keychain. The secrets in both are sealed, so only Orvane can read "
                "them; issuers and account names can be read by anyone who can read these files.")
                 .arg(settings.dataFolder, cloudFolderText(settings))),
        line(QStringLiteral("exclamationmark.triangle"),
             tr("Please do not change anything in the configuration, this could crash Orvane and render your 2FA "
                "useless.")),
    };
    // The closing leads to the "isKeychainSafe" page by name, so that name must match the one
    // isTheKeychainSafe gives its page.
    p.closing = {link(tr("More info:"), tr("FAQ: Is the Cloud Keychain safe"),
                      InfoTarget::page(QStringLiteral("isKeychainSafe")))};
    return p;
}

// Builds the "isKeychainSafe" page: the shared sealing text, where each keychain's key is kept as
// two numbered rows, a caution about the cloud account folder, and further reading in the footer.
InfoPage isTheKeychainSafe()
{
    InfoPage p =
        faqPage(QStringLiteral("isKeychainSafe"), QStringLiteral("lock.icloud"), tr("Is the Cloud Keychain safe?"));
    // The numbered rows take their numbers as translated text, so "1.)" and "2.)" are written out
    // by hand and must be renumbered if a row is added.
    p.body = {
        text(tr("We know that no networked connection is completely secure. So why do we store these precious "
                "secrets in the cloud?")),
        text(sealingText()),
        text(tr("The key used to protect Keychain data is kept:")),
        numbered(tr("1.)"), tr("for the Local Keychain, in your desktop's keyring or a key file only you can read")),
        numbered(tr("2.)"), tr("for the Cloud Keychain, in your desktop's keyring too or, when no keyring answers, "
                               "in a key file only you can read, in the account folder")),
        text(tr("With the key file in it, whoever can read your cloud account folder can read the Cloud Keychain: "
                "give the folder the care you give the tokens themselves, keep it on an encrypted disk and share it "
                "only between your own devices.")),
        text(tr("The sealing is done by OpenSSL, a widely reviewed library, with a standard authenticated cipher. "
                "Kept that way, the keychain database is an excellent token store for Orvane.")),
    };
    // These links go in the footer rather than the closing, so they stay inside the frame under a
    // divider while the body scrolls.
    p.footer = {
        text(tr("More to read on the subject:")),
        link(tr("OpenSSL:"), tr("AES-GCM in OpenSSL"),
             InfoTarget::url(QStringLiteral("https://www.openssl.org/docs/man3.0/man7/EVP_CIPHER-AES.html"))),
        link(tr("freedesktop.org:"), tr("Secret Service API"),
             InfoTarget::url(QStringLiteral("https://specifications.freedesktop.org/secret-service/"))),
        link(tr("Wikipedia:"), tr("Authenticated Encryption"),
             InfoTarget::url(QStringLiteral("https://en.wikipedia.org/wiki/Authenticated_encryption"))),
    };
    return p;
}

// Builds the "faqTheKeychains" page: a heading for each keychain, each followed by two plain lines
// and one arrow line. Every line passes 12 as imageSize instead of the default 18, so the lines
// with and without a symbol use the same size.
InfoPage theKeychains()
{
    InfoPage p = faqPage(QStringLiteral("faqTheKeychains"), QStringLiteral("key"), tr("What are the Keychains?"));
    p.body = {
        text(tr("More info on the Keychains, what that means for the synchronization and how to access them.")),
        heading(tr("1. The Cloud Keychain")),
        line({},
             tr("Tokens in this keychain are synchronised to every other device that runs Orvane with the same "
                "cloud account folder."),
             12),
        line({},
             tr("Moving tokens to the Cloud Keychain, removes them from the Local Keychain and will be "
                "synchronized."),
             12),
        line(QStringLiteral("arrow.right.to.line.alt"),
             tr("To work with the tokens of the Cloud Keychain, enable the Cloud Keychain in the Orvane Preferences "
                "and keep your cloud account folder within reach."),
             12),
        heading(tr("2. The Local Keychain")),
        line({},
             tr("Tokens in the Local Keychain will never be synchronized, even if you have fully configured the "
                "Cloud Keychain in your cloud account."),
             12),
        line({},
             tr("Moving tokens to the Local Keychain, removes them from the Cloud Keychain, and will therefore "
                "never be synchronized."),
             12),
        line(QStringLiteral("arrow.right.to.line.alt"),
             tr("If you want to work with the tokens in the Local Keychain, you must disable the Cloud Keychain in "
                "the Orvane Preferences."),
             12),
    };
    return p;
}

// Builds the "faqConfigiCloud" page: three requirements made with bulletLine, so their numbers
// show as text in the symbol column, then the account status box, whose first line is the text
// given to its block.
InfoPage configureCloud(const InfoSettings& settings)
{
    InfoPage p =
        faqPage(QStringLiteral("faqConfigiCloud"), QStringLiteral("gearshape"), tr("Device Cloud Configuration"));
    // Requirement 1 inserts the cloud folder when it is known and otherwise "none is set", a
    // different fallback from cloudFolderText, because the sentence already says what the folder
    // is.
    p.body = {
        text(tr("Orvane keeps your tokens in the Cloud Keychain, a sealed keychain database in your cloud account "
                "folder, and uses the same folder for change notifications that tell your other devices of a change "
                "in the Cloud Keychain.")),
        text(tr("In Order to take advantage of the Cloud the following must be configured correctly:")),
        bulletLine(tr("1."), tr("You must have a cloud account folder: %1, or the folder that ORVANE_CLOUD_DIR names")
                                 .arg(settings.cloudFolder.isEmpty() ? tr("none is set") : settings.cloudFolder)),
        bulletLine(tr("2."), tr("The Cloud Keychain must be enabled in the Orvane Preferences")),
        bulletLine(tr("3."), tr("Every device must use the same folder and be able to write to it (for change "
                                "notification)")),
        text(tr("With the cloud account configured this way on each of your devices, Orvane is fully synchronised "
                "through the Cloud.")),
        block(InfoBlock::Kind::status, {}, tr("Your Cloud Account status is:")),
    };
    return p;
}

// Builds the "enableiCloud" page on switching keychains, linking to "faqTheKeychains" and
// "howtoBackup" by page name. Its last line is given an empty label, so its detail stays empty and
// the caption alone forms the link under the paragraph.
InfoPage reEnablingCloud()
{
    InfoPage p =
        faqPage(QStringLiteral("enableiCloud"), QStringLiteral("icloud.slash"), tr("(re-) Enabling Cloud Keychain"));
    // The body alternates texts, a link row and symbol lines; the two warning lines come before
    // the backup link, so the reader meets the merge risk first.
    p.body = {
        text(tr("The Keychain setting in the Cloud preferences of Orvane decides which of the two keychains is used: "
                "the Local one or the Cloud one.")),
        link(tr("More info:"), tr("FAQ: What are the Keychains?"), InfoTarget::page(QStringLiteral("faqTheKeychains"))),
        text(tr("With the Cloud Keychain disabled in the Preferences, Orvane does not communicate with your other "
                "devices and you work on the Local Keychain.")),
        line(QStringLiteral("exclamationmark.triangle"),
             tr("When you enable the Cloud Keychain again while other devices hold tokens, Orvane cannot know which "
                "device is the preferred provider of the tokens. This may cause merge problems (double tokens, other "
                "versions of tokens) that you must resolve by hand.")),
        line(QStringLiteral("figure.walk"),
             tr("Before you start Orvane on another device, enable the Cloud Keychain on this one: this device then "
                "leads the changes and the new device receives all tokens.")),
        lineWithLink(QStringLiteral("clock.arrow.circlepath"),
                     tr("We recommend backing up your tokens before switching keychains:"), {},
                     tr("FAQ: How to Backup?"), InfoTarget::page(QStringLiteral("howtoBackup"))),
    };
    return p;
}

} // namespace

namespace InfoTexts {

// The keychain group in display order; settings is passed only to the two pages that print
// folders.
std::vector<InfoPage> keychainPages(const InfoSettings& settings)
{
    return {whereAreTheSecrets(settings), isTheKeychainSafe(), theKeychains(), configureCloud(settings),
            reEnablingCloud()};
}

} // namespace InfoTexts
