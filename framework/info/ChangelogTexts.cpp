// The release notes, newest version first.
#include "framework/info/Changelog.h"
#include "framework/info/InfoTextParts.h"
#include "framework/info/InfoTextsInternal.h"

using namespace InfoTextParts;

// Picks the symbol name that a release-note line of the given kind is drawn with; each enumerator
// has its own case.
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
    // Reached only when type holds a value outside the enumerators, for instance one made by a
    // cast; it falls back to the plain entry symbol.
    return QStringLiteral("minus");
}

namespace {

// A version heading with no symbol, whose text is the translated "Version " prefix followed by
// number, e.g. "Version 1.0.0".
InfoBlock version(const QString& number)
{
    return block(InfoBlock::Kind::version, {}, tr("Version ") + number);
}

// A changelog line: the symbol comes from its kind, the title goes into text and the explanation
// into detail; indent adds left inset in points, so 20 nests a line under the one before it.
InfoBlock change(loglineType type, const QString& title, const QString& explanation = {}, int indent = 0)
{
    InfoBlock b = block(InfoBlock::Kind::change, loglineSymbol(type), title, explanation);
    b.indent = indent;
    return b;
}

// Short aliases so the lists below read like prose; bug and request get none because no line here
// uses them.
constexpr auto entry = loglineType::entry;
constexpr auto feature = loglineType::feature;

// The 1.0.0 notes in display order: the version heading, its feature and entry lines, then a notes
// heading and a thank-you text. The two entry lines at indent 20 sit under the tray feature, whose
// title ends with a colon for that reason.
std::vector<InfoBlock> version100()
{
    return {
        version(QStringLiteral("1.0.0")),
        change(feature, tr("Time-based one-time passwords"),
               tr("SHA-1, SHA-256 and SHA-512 tokens of 6, 7 or 8 digits and 30 or 60 second periods, with their codes "
                  "shown live and copied with a double-click.")),
        change(feature, tr("Local and Cloud Keychain"),
               tr("Tokens live sealed in this computer's keychain database, or in the Cloud Keychain of a cloud "
                  "account folder that your Orvane profiles on this computer share. Switch between them at any "
                  "time.")),
        change(feature, tr("Orvane in the tray:")),
        change(entry, tr("The drop-down window"),
               tr("Your codes one click or one keyboard shortcut away, without opening the main window."), 20),
        change(entry, tr("The login launcher"),
               tr("Orvane starts with your desktop session when you want it to, and shows your codes from the tray."),
               20),
        change(feature, tr("Import and export"),
               tr("Orvane's JSON format, QR code images, otpauth links and the multi-account migration QR codes of "
                  "other authenticators.")),
        change(feature, tr("Protection"),
               tr("Lock the application or your exports behind your account's login, and refuse copies of codes "
                  "about to expire.")),
        change(feature, tr("Move tokens between keychains"),
               tr("Move tokens between the Local and the Cloud Keychain at any time.")),
        heading(tr("Notes"), tr("for version 1.0.0:")),
        text(tr("Thank you for trying Orvane. We hope you like it as much as we liked making it.")),
    };
}

} // namespace

namespace InfoTexts {

// The changelog uses page rather than faqPage, so it gets the general frame and no "Back to FAQ"
// row; its body is only the release-note blocks.
InfoPage changelogPage()
{
    InfoPage p = page(QStringLiteral("changelog"), QStringLiteral("info.circle"), tr("What's new in this version"));
    p.body = version100();
    return p;
}

} // namespace InfoTexts
