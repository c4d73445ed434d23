// The FAQ overview and the pages that explain Orvane's vocabulary and idea.
#include "framework/info/InfoTextParts.h"
#include "framework/info/InfoTextsInternal.h"

using namespace InfoTextParts;

namespace {

// Builds the FAQ index: each topic row opens the page named by its last argument, and the footer
// depends on whether the build names a contact address.
InfoPage overview(const InfoSettings& settings)
{
    // The index uses page, not faqPage, so it has the general frame and no "Back to FAQ" row of
    // its own.
    InfoPage p =
        page(QStringLiteral("faq"), QStringLiteral("person.fill.questionmark"), tr("Frequently Asked Questions"));
    // Topic targets are matched by page name, so each last argument must equal the name of some
    // page in InfoTexts::pages, e.g. "glossary" here and in glossary().
    p.body = {
        topic(QStringLiteral("books.vertical"), tr("Glossary"), tr("Terms used in Orvane"), QStringLiteral("glossary")),
        topic(QStringLiteral("questionmark.circle"), tr("What is Orvane?"), tr("Technical implementation"),
              QStringLiteral("whatisOrvane")),
        topic(QStringLiteral("shield.lefthalf.fill"), tr("What is 2FA?"), tr("More on Two-Factor Authentication"),
              QStringLiteral("whatis2FA")),
        topic(QStringLiteral("gearshape"), tr("Device Cloud Configuration"),
              tr("How you configure your device for the Cloud"), QStringLiteral("faqConfigiCloud")),
        topic(QStringLiteral("lock.rectangle.stack"), tr("The Orvane App Family"),
              tr("The window, the tray and your other devices"), QStringLiteral("appFamily")),
        topic(QStringLiteral("key"), tr("What are the Keychains?"), tr("And the effect on your tokens"),
              QStringLiteral("faqTheKeychains")),
        // The second list.
        topic(QStringLiteral("icloud.slash"), tr("(re-) Enabling Cloud Keychain"), tr("Important info about merges"),
              QStringLiteral("enableiCloud")),
        topic(QStringLiteral("lock.icloud"), tr("Is the Cloud Keychain Safe to use?"),
              tr("About the sealed keychain database"), QStringLiteral("isKeychainSafe")),
        topic(QStringLiteral("internaldrive"), tr("Where are my secrets stored?"),
              tr("Where are they and how to find them"), QStringLiteral("secretStored")),
        topic(QStringLiteral("checkmark.circle"), tr("Best Practices"), tr("how to safely use Orvane"),
              QStringLiteral("bestPractice")),
        topic(QStringLiteral("clock.arrow.circlepath"), tr("How to Backup"), tr("How to safely backup your Tokens"),
              QStringLiteral("howtoBackup")),
    };
    // With no contact address the footer is plain text: "Missing something? " followed by the
    // noContactText sentence. Otherwise it is a link row whose button opens the mailto address
    // built by contactMailUrl.
    if (settings.contactMail.isEmpty()) {
        p.footer = {text(tr("Missing something? ") + InfoTexts::noContactText())};
    } else {
        p.footer = {link(tr("Missing something?"), tr("Send us an email"), InfoTarget::url(settings.contactMailUrl()))};
        // link() leaves the symbol empty, so the envelope is set afterwards; front() refers to the
        // one block just assigned to the footer.
        p.footer.front().symbol = QStringLiteral("envelope");
    }
    return p;
}

// Builds the glossary sub-page: a heading for each of the four terms, each followed by plain lines
// with no symbol, then a footnote after a divider.
InfoPage glossary()
{
    InfoPage p = faqPage(QStringLiteral("glossary"), QStringLiteral("books.vertical"), tr("Terms used in Orvane"));
    // The Issuer and Username headings carry "*" as their detail, which the note at the bottom
    // explains, so the mark and the note have to change together.
    const auto starred = [](const QString& s) { return heading(s, QStringLiteral("*")); };
    p.body = {
        text(tr("Orvane uses the following terms, which are important to understand correctly:")),
        heading(tr("Token")),
        line({}, tr("The Token is the result of the generation: the one-time password. A code shown as \"001 123\" is "
                    "the Token, normally valid for 30 seconds.")),
        line({}, tr("We also use the term Token to indicate the complete set of Issuer, Username and Secret including "
                    "the Token.")),
        starred(tr("Issuer")),
        line({}, tr("This is the website or app that 'Issues' the secret you need to generate the Token. So for "
                    "instance Amazon, Gmail, Evernote")),
        starred(tr("Username")),
        line({}, tr("This is the username for the account on the website or app you have activated 2FA.")),
        heading(tr("Secret")),
        line({}, tr("The Secret is the encoded shared secret, a password the Issuer gives you. It is the seed from "
                    "which every Token is generated, so keep it as safe as a password.")),
        divider(),
        note(tr("*) The Issuer and Username have no effect on the generated Token; as the standards require, they "
                "serve only to tell your tokens apart.")),
    };
    return p;
}

// Builds the "whatisOrvane" page: what the program is, links to the two standards it names, then a
// warning line set off by dividers and the texts on where two-factor authentication is enabled.
InfoPage whatIsOrvane()
{
    InfoPage p = faqPage(QStringLiteral("whatisOrvane"), QStringLiteral("questionmark.circle"), tr("What is Orvane"));
    p.body = {
        text(tr("Orvane is an Authenticator and Manager for HMAC Time based One Time Passwords (TOTP).")),
        text(tr("It implements the standards of the Initiative for Open Authentication (OATH) and the HMAC-based "
                "TOTP specification of RFC 6238.")),
        link(tr("Link:"), tr("Initiative for Open Authentication"),
             InfoTarget::url(QStringLiteral("https://openauthentication.org/"))),
        link(tr("Link:"), tr("RFC 6238"),
             InfoTarget::url(QStringLiteral("https://www.rfc-editor.org/rfc/rfc6238.txt"))),
        divider(),
        line(QStringLiteral("exclamationmark.shield"),
             tr("Orvane does not enable two-factor authentication for a site: it is a password manager for the second "
                "factor.")),
        divider(),
        text(tr("You enable two-factor authentication on the website or in the app itself, not in Orvane.")),
        text(tr("The result of the 2FA activation (QRCode, Shared secret) is then added in Orvane")),
    };
    return p;
}

// Builds the "whatis2FA" page: a heading, the three factors as lines of which only the first
// carries a symbol, an explanation, and two quoted examples in note blocks.
InfoPage whatIs2FA()
{
    InfoPage p =
        faqPage(QStringLiteral("whatis2FA"), QStringLiteral("shield.lefthalf.fill"), tr("Two-Factor authentication"));
    p.body = {
        heading(tr("What are the factors?")),
        line(QStringLiteral("key"), tr("- What you know (e.g., password).")),
        line({}, tr("- What you possess (e.g., phone, Token).")),
        line({}, tr("- Who you are (biometric).")),
        text(tr("Two-factor authentication asks for two of these three factors, so an attacker who holds only one of "
                "them cannot get in.")),
        text(tr("From wikipedia:")),
        note(tr("\"A good example of two-factor authentication is the withdrawing of money from an ATM; only the "
                "correct combination of a bank card (something the user possesses) and a PIN (something the user "
                "knows) allows the transaction to be carried out.\"")),
        note(tr("\"Another example is to supplement a user-controlled password with a one-time password (OTP) or code "
                "generated or received by an authenticator that only the user possesses.\"")),
    };
    return p;
}

// Builds the "appFamily" page: one symbol line each for the main window, the tray drop-down and
// the other devices, and a last line with an empty symbol that continues the devices line.
InfoPage appFamily()
{
    InfoPage p =
        faqPage(QStringLiteral("appFamily"), QStringLiteral("lock.rectangle.stack"), tr("The Orvane App Family"));
    p.body = {
        text(tr("On your computer Orvane works in three places, with one aim: seamless access to the sites you have "
                "secured with two-factor authentication.")),
        line(QStringLiteral("display"),
             tr("The main window lists your tokens with their countdown, adds tokens from QR-code images and exports "
                "them; a double-click or the Return key copies a code.")),
        line(QStringLiteral("lock.rectangle.stack"),
             tr("The drop-down under the tray icon shows the same tokens one click away, opened from the tray or "
                "with the global shortcut; for many users it is the only Orvane they ever see.")),
        line(QStringLiteral("slowmo"),
             tr("Every Orvane that uses the same cloud account folder is one of your devices: a change to the Cloud "
                "Keychain reaches the others within about 15–20 seconds.")),
        line({}, tr("Synchronisation happens when the token collection changes, so once set up there is no delay in "
                    "using another device.")),
    };
    return p;
}

} // namespace

namespace InfoTexts {

// The sentence shown where a mail button would go; overview appends it to "Missing something? ",
// so it begins with a capital and needs no leading space.
QString noContactText()
{
    return tr("This build of Orvane names no mail address; reach the project through the place you got Orvane from "
              "(its download page or issue tracker).");
}

// The FAQ group in display order with the index first; settings matters only to the index footer.
std::vector<InfoPage> faqPages(const InfoSettings& settings)
{
    return {overview(settings), glossary(), whatIsOrvane(), whatIs2FA(), appFamily()};
}

} // namespace InfoTexts
