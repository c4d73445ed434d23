/*
 * Builds the user-visible strings of the migration page, all but the header symbol names through
 * tr(). Texts that carry a number pick the singular or plural sentence through
 * CountedText::agreeing and insert the number only afterwards. Lists of token names go through
 * CountedText::naming, which is given both sentences. Move texts take the source keychain and name
 * the destination through otherKeychain. Token names reuse the import review's label, so one token
 * reads the same on both pages.
 */
#include "app/migration/MigrationPageTexts.h"

#include "core/common/CountedText.h"
#include "framework/importexport/ImportExportUIModel.h"

#include <QStringList>

using CountedText::agreeing;
using CountedText::naming;

QString MigrationPageTexts::keychainWord(keychains chain)
{
    // A bare word that other texts insert into their own sentences, as in "%1 Keychain".
    return chain == keychains::cloud ? tr("Cloud") : tr("Local");
}

QString MigrationPageTexts::tabLabel(keychains chain, int count)
{
    // The tab label carries the keychain's total, so a cloud keychain with 3 tokens reads "Cloud
    // Keychain (3)".
    return chain == keychains::cloud ? tr("Cloud Keychain (%1)").arg(count) : tr("Local Keychain (%1)").arg(count);
}

QString MigrationPageTexts::headerSymbol(keychains chain)
{
    // Not passed through tr(), because these are symbol names for the header icon, not text.
    return chain == keychains::cloud ? QStringLiteral("icloud") : QStringLiteral("icloud.slash");
}

QString MigrationPageTexts::headerTitle(keychains chain)
{
    return chain == keychains::cloud ? tr("Cloud Keychain Tokens") : tr("Local Keychain Tokens");
}

QString MigrationPageTexts::moveButton(keychains from, int count)
{
    // agreeing picks the form first and arg inserts the count after it; a count of 1 from the
    // cloud gives "Move 1 Token to the Local Keychain".
    if (from == keychains::cloud)
        return agreeing(count, tr("Move %1 Token to the Local Keychain"), tr("Move %1 Tokens to the Local Keychain"))
            .arg(count);
    return agreeing(count, tr("Move %1 Token to the Cloud Keychain"), tr("Move %1 Tokens to the Cloud Keychain"))
        .arg(count);
}

QString MigrationPageTexts::moveTitle(keychains from, int count)
{
    if (from == keychains::cloud)
        return agreeing(count, tr("Move %1 Token to Local?"), tr("Move %1 Tokens to Local?")).arg(count);
    return agreeing(count, tr("Move %1 Token to Cloud?"), tr("Move %1 Tokens to Cloud?")).arg(count);
}

QString MigrationPageTexts::moveText(keychains from, int count)
{
    // These sentences have no placeholder, so only the form is chosen and no count is inserted.
    if (from == keychains::cloud)
        return agreeing(count, tr("Are you sure you want to move the token to the Local Keychain?"),
                        tr("Are you sure you want to move the tokens to the Local Keychain?"));
    return agreeing(count, tr("Are you sure you want to move the token to the Cloud Keychain?"),
                    tr("Are you sure you want to move the tokens to the Cloud Keychain?"));
}

QString MigrationPageTexts::moveExplanation(keychains from)
{
    return from == keychains::cloud
               ? tr("Moving Tokens to the Local Keychain will disable synchronization for those tokens.")
               : tr("Moving Tokens to the Cloud Keychain will enable synchronization for those tokens.");
}

QString MigrationPageTexts::moveConfirm()
{
    return tr("Yes, Move the Tokens");
}

QString MigrationPageTexts::notMovedTitle(qsizetype count)
{
    // The title names no number; the count only decides between the singular and the plural.
    return agreeing(count, tr("Token not moved"), tr("Tokens not moved"));
}

QString MigrationPageTexts::changedElsewhere(const QStringList& names)
{
    // naming is given both sentences and the list: the list decides which sentence is used, and
    // its names fill %1.
    return naming(names, tr("%1 was changed or removed on another device, so it was not moved."),
                  tr("%1 were changed or removed on another device, so they were not moved."));
}

QString MigrationPageTexts::keptByKeychain(const QStringList& names)
{
    return naming(names, tr("The keychain kept %1 where it was."), tr("The keychain kept %1 where they were."));
}

QString MigrationPageTexts::noLongerThere(int count)
{
    // Unlike the name-list texts, this one inserts the count itself, for example "3 ticked tokens
    // no longer exist."
    return agreeing(count, tr("%1 ticked token no longer exists."), tr("%1 ticked tokens no longer exist.")).arg(count);
}

QString MigrationPageTexts::changedAdvice(qsizetype count)
{
    // Both sentences are whole and carry no placeholder, so the count only picks one of them.
    return agreeing(count,
                    tr("The lists now show the token as it is stored; move it again if you still want it moved."),
                    tr("The lists now show the tokens as they are stored; move them again if you still want them "
                       "moved."));
}

QString MigrationPageTexts::keptAdvice()
{
    // Gives the same advice whatever the number of tokens kept.
    return tr("The other keychain may already hold a token with the same account. Rename or delete one of them, "
              "then move again.");
}

QString MigrationPageTexts::duplicatesHeading(keychains chain)
{
    // Names the other keychain, because a duplicate of a token on this tab lives there; on the
    // local tab it reads "Tokens already exist in Cloud Keychain:".
    return tr("Tokens already exist in %1 Keychain:").arg(keychainWord(otherKeychain(chain)));
}

QString MigrationPageTexts::duplicateTooltip(keychains chain)
{
    return tr("This token already exists in the %1 Keychain").arg(keychainWord(otherKeychain(chain)));
}

QString MigrationPageTexts::tokenLabel(const QString& issuer, const QString& username)
{
    // Named as the import review names its rows, so one token reads alike on both pages.
    return ImportExportUIModel::tokenLabel(issuer, username);
}

QString MigrationPageTexts::deleteTitle(keychains chain)
{
    // Names `chain` itself, the keychain the token is deleted from, unlike the duplicates heading.
    return tr("Delete from %1 Keychain").arg(keychainWord(chain));
}

QString MigrationPageTexts::deleteMessage(keychains chain, const QString& issuer, const QString& username)
{
    // Both placeholders are filled in a single arg call, so a percent sign inside the token label
    // is not taken as a placeholder.
    return tr("Delete %1 from the %2 keychain?").arg(tokenLabel(issuer, username), keychainWord(chain));
}

QString MigrationPageTexts::deleteButton()
{
    return tr("Delete token");
}

QString MigrationPageTexts::cancelButton()
{
    return tr("Cancel");
}

QString MigrationPageTexts::dontAskAgain()
{
    return tr("don't ask again this session");
}

QString MigrationPageTexts::helpTitle(keychains from)
{
    // Names the destination: moving from local reads "Moving tokens to the Cloud Keychain".
    return tr("Moving tokens to the %1 Keychain").arg(keychainWord(otherKeychain(from)));
}

QString MigrationPageTexts::helpSummary(keychains from)
{
    // The destination comes first and the source second, for example "to the Cloud Keychain,
    // removes them from the Local Keychain."
    return tr("Moving tokens to the %1 Keychain, removes them from the %2 Keychain.")
        .arg(keychainWord(otherKeychain(from)), keychainWord(from));
}

QStringList MigrationPageTexts::helpParagraphs(keychains from)
{
    // The paragraphs describe the destination keychain: moving from local gives three paragraphs
    // about the cloud keychain, and moving from the cloud gives two about the local keychain.
    if (from == keychains::local)
        return {tr("All tokens in the Cloud Keychain are eventually synchronised to every device of your cloud "
                   "account, even while the Cloud Keychain is switched off in Orvane's preferences."),
                tr("This needs the devices to use the same cloud account folder. Without a cloud account nothing is "
                   "synchronised."),
                tr("To work with the tokens in the Cloud Keychain, the Cloud Keychain must be enabled in the Orvane "
                   "Preferences and a cloud account must be set up.")};
    return {tr("No token of the Local Keychain is ever synchronised to other devices, even while the Cloud Keychain "
               "is enabled in the preferences."),
            tr("If you want to work with the tokens in the Local Keychain, you must disable the Cloud Keychain in the "
               "Orvane Preferences.")};
}

int MigrationPageTexts::helpEmphasised(keychains from)
{
    // Must stay in step with helpParagraphs(), whose lists hold three entries for local and two
    // for cloud; 2 and 1 are positions in those lists.
    return from == keychains::local ? 2 : 1;
}
