// The About page, the feedback page and the About window's texts.
#include "framework/FrameworkLog.h"
#include "framework/info/InfoTextParts.h"
#include "framework/info/InfoTexts.h"
#include "framework/info/InfoTextsInternal.h"
#include "framework/info/VersionTexts.h"

#include <QFile>

using namespace InfoTextParts;

namespace {

// Builds the "about" page, with a subtitle made from the settings' version and build. Its body is
// six fixed text lines followed by a button that opens the About window.
InfoPage aboutPage(const InfoSettings& settings)
{
    InfoPage p = page(QStringLiteral("about"), QStringLiteral("sidebar.left"), tr("About Orvane"),
                      VersionTexts::aboutPageSubtitle(settings.version, settings.build));
    p.bodyScrolls = false;
    p.body = {
        line(QStringLiteral("waveform.path.ecg"),
             tr("Orvane is a labour of love, born out of necessity. Version 1.0.0 is where its story begins.")),
        line(QStringLiteral("tv"), tr("It began as an app for the desktop only: its author kept misplacing the phone "
                                      "and needed the authenticator for two-step verification at hand.")),
        line(QStringLiteral("key.icloud"),
             tr("Version 1.0 keeps your tokens on this computer, where its profiles can share one cloud account "
                "folder. Other computers need a server, which 1.0 does not have.")),
        line(QStringLiteral("arrow.left.arrow.right"),
             tr("For a seamless, frustration-free 2FA experience across your profiles: keep that folder on this disk, "
                "never on a network share or a file-sync service.")),
        line(QStringLiteral("arrow.2.squarepath"),
             tr("Switching between the Local (not synchronised) and the Cloud (synchronised) Keychain gives you full "
                "control over which tokens are available where.")),
        line(QStringLiteral("person"), tr("Thank you for using Orvane. We hope it makes your life a little easier; "
                                          "that thought alone makes us happy.")),
        button({}, tr("Open the About Window"), InfoTarget::aboutWindow()),
    };
    return p;
}

// Builds the feedback page. It has four fixed lines, then either a mail button or the no-contact
// text, and then a review button only when a review URL is set.
InfoPage feedbackPage(const InfoSettings& settings)
{
    InfoPage p = page(QStringLiteral("sendFeedback"), QStringLiteral("envelope"), tr("We'd love to hear from you"));
    p.bodyScrolls = false;
    p.body = {
        line(QStringLiteral("wifi.slash"),
             tr("Orvane never contacts us or any other site on the internet. We dislike software that does, so ours "
                "doesn't.")),
        line(QStringLiteral("chart.bar.xaxis"),
             tr("The price of that: we don't know how Orvane is used, such as how many tokens you keep or how often "
                "a day you open it.")),
        line(QStringLiteral("message"),
             tr("That is why we would love to hear from you, in particular how many tokens you manage with Orvane "
                "and on which devices.")),
        line(QStringLiteral("pencil.and.outline"),
             tr("Write to us about problems, about improvements you would like, or simply when you are happy.")),
    };
    // The choice depends on `contactMail`, but the button opens `contactMailUrl()`.
    if (settings.contactMail.isEmpty()) {
        p.body.push_back(text(InfoTexts::noContactText()));
    } else {
        p.body.push_back(
            button(QStringLiteral("envelope.fill"), tr("Drop us a line"), InfoTarget::url(settings.contactMailUrl())));
    }
    if (!settings.reviewUrl.isEmpty())
        p.body.push_back(
            button(QStringLiteral("star.fill"), tr("Leave a review"), InfoTarget::url(settings.reviewUrl)));
    return p;
}

} // namespace

namespace InfoTexts {

// The About page always comes first and the feedback page second.
std::vector<InfoPage> aboutPages(const InfoSettings& settings)
{
    return {aboutPage(settings), feedbackPage(settings)};
}

// Each credit is a name, a web address and a licence. Only the licence text is translated; names
// and addresses stay as written.
std::vector<Credit> credits()
{
    return {
        {QStringLiteral("Qt"), QStringLiteral("https://www.qt.io/"), tr("GNU LGPL, version 3")},
        {QStringLiteral("OpenSSL"), QStringLiteral("https://www.openssl.org/"), tr("Apache License 2.0")},
        {QStringLiteral("SQLite"), QStringLiteral("https://www.sqlite.org/"), tr("public domain")},
        {QStringLiteral("ZXing-cpp"), QStringLiteral("https://github.com/zxing-cpp/zxing-cpp"),
         tr("Apache License 2.0")},
        {QStringLiteral("libzip"), QStringLiteral("https://libzip.org/"), tr("BSD 3-Clause License")},
        {QStringLiteral("Protocol Buffers"), QStringLiteral("https://protobuf.dev/"), tr("BSD 3-Clause License")},
        {QStringLiteral("QtKeychain"), QStringLiteral("https://github.com/frankosterfeld/qtkeychain"),
         tr("BSD 2-Clause License")},
        {QStringLiteral("Linux-PAM"), QStringLiteral("https://github.com/linux-pam/linux-pam"),
         tr("BSD 3-Clause License")},
        {QStringLiteral("XCB"), QStringLiteral("https://xcb.freedesktop.org/"), tr("MIT License")},
        {QStringLiteral("Overpass fonts"), QStringLiteral("https://overpassfont.org/"),
         tr("SIL Open Font License 1.1")},
        {QStringLiteral("Adwaita icons"), QStringLiteral("https://gitlab.gnome.org/GNOME/adwaita-icon-theme"),
         tr("GNU LGPL, version 3, or CC BY-SA 3.0")},
    };
}

QString standardsParagraph()
{
    return tr("Orvane implements the industry standards of the Initiative for Open Authentication (OATH): the "
              "HMAC-based time-based one-time password (TOTP) as specified in RFC 6238.");
}

QString licenceSummary()
{
    return tr("Orvane is free software under the GNU General Public License, version 3 or later.");
}

// Reads the bundled licence and reflows it for a proportional font. Runs of non-blank lines are
// joined by spaces, and paragraphs are separated by one blank line. For example, "  A\n  B\n\n\nC"
// becomes "A B\n\nC". When the resource cannot be opened, the result is an empty string and a
// warning is logged.
QString licenceText()
{
    QFile file(QStringLiteral(":/orvane/info/LICENSE"));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcFramework) << "licence text is missing from the resources";
        return {};
    }
    QStringList paragraphs;
    QStringList lines;
    // `close` ends the current paragraph. With no pending lines it adds nothing, so repeated blank
    // lines never make empty paragraphs.
    const auto close = [&] {
        if (!lines.isEmpty())
            paragraphs << lines.join(u' ');
        lines.clear();
    };
    // Only '\n' splits the text; a trailing '\r' from CRLF line ends is removed by `trimmed`.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        // Blank lines part the paragraphs; the file's indents only centred or indented them in a fixed-width font.
        if (const QString words = line.trimmed(); words.isEmpty())
            close();
        else
            lines << words;
    }
    // This last call keeps the final paragraph when the file does not end in a blank line.
    close();
    return paragraphs.join(QStringLiteral("\n\n"));
}

} // namespace InfoTexts
