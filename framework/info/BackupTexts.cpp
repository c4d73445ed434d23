// The pages on backing up the tokens and on using Orvane safely.
#include "framework/info/InfoTextParts.h"
#include "framework/info/InfoTextsInternal.h"

using namespace InfoTextParts;

namespace {

// Builds the FAQ page named "howtoBackup": texts saying what needs a backup, four symbol lines
// that read as the backup steps, and a closing with links to guides for encrypted folders and
// disks.
InfoPage howToBackup()
{
    InfoPage p =
        faqPage(QStringLiteral("howtoBackup"), QStringLiteral("clock.arrow.circlepath"), tr("How to safely Backup"));
    // The block order here is the display order: the two texts lead, the four symbol lines follow
    // as the steps, and the lower-case reminder ends the list.
    p.body = {
        text(tr("Your secrets live in sealed keychain databases on this computer and in your cloud account folder. "
                "They are safe from prying eyes, but not from a broken or lost disk, so make a backup and follow the "
                "steps below.")),
        text(tr("The only other data Orvane keeps on the device are the settings shown in the app and some data for "
                "its smooth running; none of it needs a backup.")),
        line(QStringLiteral("display"), tr("Use Orvane on the computer to export your Tokens.")),
        line(QStringLiteral("externaldrive"),
             tr("Move the exports you've made into an encrypted folder or disk (make sure you delete and empty the "
                "trash if you copy them).")),
        line(QStringLiteral("clock.arrow.circlepath"),
             tr("If a site has recovery or backup codes, add them to the encrypted folder or disk.")),
        line(QStringLiteral("externaldrive.badge.timemachine"),
             tr("Add the encrypted folder or disk to what your backup tool saves.")),
        text(tr("repeat this whenever you add or edit a Token")),
    };
    // Kept out of the body, these guide links render under a divider in the padded block below the
    // frame.
    p.closing = {
        text(tr("You can find information on how to create an encrypted folder or disk in these guides:")),
        link(tr("How-To:"), tr("gocryptfs: an encrypted folder"),
             InfoTarget::url(QStringLiteral("https://nuetzlich.net/gocryptfs/quickstart/"))),
        link(tr("How-To:"), tr("cryptsetup: an encrypted disk (LUKS)"),
             InfoTarget::url(
                 QStringLiteral("https://gitlab.com/cryptsetup/cryptsetup/-/wikis/FrequentlyAskedQuestions"))),
    };
    return p;
}

// Builds the "bestPractice" page, whose closing leads to the backup page by its sidebar name
// rather than by address.
InfoPage safelyUseOrvane()
{
    InfoPage p = faqPage(QStringLiteral("bestPractice"), QStringLiteral("checkmark.circle"), tr("Safely use Orvane"));
    // This body is not placed in a scroll area, so its blocks have to fit the page as they are.
    p.bodyScrolls = false;
    p.body = {
        text(tr("Orvane is a password manager for the second factor, so you stay responsible for being able to log "
                "into every site or app where two-factor authentication is active.")),
        text(tr("Remember that you should treat the Two-Factor information you got from the Issuer like special "
                "passwords, because they are.")),
        text(tr("With that in mind, consider the following:")),
        line(QStringLiteral("clock.arrow.circlepath"),
             tr("Write the recovery or backup codes of a site down on paper and keep them in a safe, or keep them "
                "digitally in an encrypted folder or disk (for instance on a USB stick kept in a safe).")),
        line(QStringLiteral("delete.left"), tr("Before deleting or changing a Token, make sure you can still login to "
                                               "the website or app. Deleting a Token is irreversible.")),
        line(QStringLiteral("externaldrive"),
             tr("Save your exports on the computer in an encrypted folder or disk, then you can securely back them "
                "up.")),
    };
    // The target string must equal the name that howToBackup gives its page, because
    // InfoTexts::page finds pages by comparing that name.
    p.closing = {
        link(tr("More on Backup"), tr("FAQ: How to safely Backup"), InfoTarget::page(QStringLiteral("howtoBackup")))};
    return p;
}

} // namespace

namespace InfoTexts {

// Both backup pages, in display order, for InfoTexts::pages to append after the keychain pages;
// each call builds and translates them afresh.
std::vector<InfoPage> backupPages()
{
    return {howToBackup(), safelyUseOrvane()};
}

} // namespace InfoTexts
