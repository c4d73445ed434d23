/*
 * Runs the review's import against ImportExportUIModel and reports the result through the Effects
 * callbacks; an unset callback is skipped. importTokens first checks for a usable keychain. When
 * there is none, it asks the user and returns, and calls itself again once the user picks the
 * local keychain. Otherwise it imports, and a thrown OTPError selects the outcome. When any model
 * list shows a row overtaken by a change to the store after the review was built, tellOvertaken
 * gives a named explanation instead of a generic error. pointAt and lists check the review's
 * current rows, so explanations only send the user to rows they can find.
 */
#include "app/importexport/ImportReviewController.h"

#include "core/common/CountedText.h"
#include "framework/importexport/ImportExportUIModel.h"

#include <QObject>
#include <QStringList>
#include <algorithm>

namespace {

// Adds `one` or `many`, naming those of `labels` the review lists in `rows` now, to `explain`; nothing when it lists
// none. Only these may be pointed at, for the review shown after the alert is the one the lists make.
void pointAt(QStringList& explain, const QStringList& labels, const QList<TokenModelPtr>& rows, const QString& one,
             const QString& many)
{
    // The labels of every row the given review list shows now.
    QStringList shown;
    for (const TokenModelPtr& row : rows)
        shown.append(ImportExportUIModel::tokenLabel(*row));
    QStringList listed;
    // Keeps the order of `labels`, not of the rows: labels A, B, C with rows showing C and A give
    // A, C.
    for (const QString& label : labels)
        if (shown.contains(label))
            listed.append(label);
    if (!listed.isEmpty())
        explain.append(CountedText::naming(listed, one, many));
}

bool lists(const QList<TokenModelPtr>& rows, const QString& label)
{
    // True as soon as one row's label matches; an empty row list gives false.
    return std::any_of(rows.cbegin(), rows.cend(),
                       [&](const TokenModelPtr& row) { return ImportExportUIModel::tokenLabel(*row) == label; });
}

} // namespace

ImportReviewController::ImportReviewController(ImportExportUIModel& model, Effects effects)
    : m_model(model), m_effects(std::move(effects))
{
}

ImportReviewController::Outcome ImportReviewController::importTokens()
{
    // Runs after any import that saved something, both full success and partial.
    const auto moveOn = [this] {
        if (m_effects.refreshMover)
            m_effects.refreshMover();
        if (m_effects.showTokens)
            m_effects.showTokens();
    };
    // With no retry given, the alert offers no retry button.
    const auto alert = [this](AppErrors error, std::function<void()> retry = {}) {
        if (m_effects.showAlert)
            m_effects.showAlert(error, std::move(retry));
    };
    // Each token would fail in turn, and the alert would not say why.
    if (m_effects.cloudAccountMissing && m_effects.cloudAccountMissing()) {
        if (m_effects.askForKeychain) {
            // The weak_ptr expires when the controller, and with it m_alive, is destroyed, so a
            // late answer returns without touching this. Calling importTokens again repeats the
            // whole check, now against the local keychain.
            m_effects.askForKeychain([this, alive = std::weak_ptr<bool>(m_alive)] {
                if (alive.expired())
                    return;
                if (m_effects.useLocalKeychain)
                    m_effects.useLocalKeychain();
                importTokens();
            });
        }
        // Returned even when askForKeychain is unset, so nothing is imported and nothing is asked.
        return Outcome::waitingForKeychain;
    }
    try {
        (void)m_model.importSelected();
    } catch (OTPError error) {
        // Any non-empty list here means at least one row was skipped because the store changed
        // after the review showed it. imported and otherFailed are left out, so rows that failed
        // only for other reasons get the generic alert.
        const bool overtaken = !m_model.notReplaced().isEmpty() || !m_model.deletedElsewhere().isEmpty() ||
                               !m_model.deletedHere().isEmpty() || !m_model.addedElsewhere().isEmpty() ||
                               !m_model.alreadyStored().isEmpty() || !m_model.storedUnderOtherNames().isEmpty() ||
                               !m_model.renamedAway().isEmpty() || !m_model.renamedOnto().isEmpty() ||
                               !m_model.replacedAlready().isEmpty();
        switch (error) {
        case OTPError::ImportPartial: {
            // A row whose very token another device stored meanwhile leaves the review: nothing of it is left to try.
            const bool rowsLeft = !m_model.importTokenList().isEmpty() || !m_model.importConflictTokenList().isEmpty();
            // This runs before moveOn, so the review survives the switch to the token page for
            // reopenReview.
            if (rowsLeft && m_effects.keepReviewWhileAway)
                m_effects.keepReviewWhileAway();
            moveOn();
            // Try Again is offered only while rows remain, so it never reopens an empty review.
            const std::function<void()> retry = rowsLeft ? m_effects.reopenReview : std::function<void()>();
            if (overtaken)
                tellOvertaken(retry);
            else
                alert(appErrorsFrom(error), retry);
            return Outcome::partial;
        }
        // Nothing was saved, so moveOn is skipped and the user stays on the review.
        case OTPError::ImportNoImport:
            if (overtaken)
                tellOvertaken({});
            // "All tokens failed" would hide the one cause the user can mend.
            else if (!(m_effects.reportClosedKeychain && m_effects.reportClosedKeychain()))
                alert(appErrorsFrom(error));
            return Outcome::noneImported;
        default:
            // Any other error gets the generic alert with no retry and is reported as
            // nothingChosen.
            alert(appErrorsFrom(error));
            return Outcome::nothingChosen;
        }
    }
    // Reached only when importSelected threw nothing.
    moveOn();
    return Outcome::imported;
}

void ImportReviewController::cancel()
{
    m_model.clearImport();
}

void ImportReviewController::tellOvertaken(std::function<void()> retry)
{
    // Without a tell effect nothing is shown at all, and the generic alert is not used in its
    // place.
    if (!m_effects.tell)
        return;
    using CountedText::agreeing;
    using CountedText::naming;
    const QStringList& imported = m_model.imported();
    const QStringList& changed = m_model.notReplaced();
    const QStringList& deleted = m_model.deletedElsewhere();
    const QStringList& deletedHere = m_model.deletedHere();
    const QStringList& added = m_model.addedElsewhere();
    const QStringList& same = m_model.alreadyStored();
    const QList<ImportExportUIModel::StoredAs>& sameSecret = m_model.storedUnderOtherNames();
    const QList<ImportExportUIModel::Renamed>& renamed = m_model.renamedAway();
    const QList<ImportExportUIModel::Renamed>& renamedOnto = m_model.renamedOnto();
    const QStringList& alike = m_model.replacedAlready();
    const QStringList& failed = m_model.otherFailed();
    // Every sentence names its tokens: with several reasons, an "it" would not say which.
    QStringList text;
    QStringList explain;
    // Sentences follow a fixed order: imported, changed, alike, renamed, deleted, added,
    // renamedOnto, same, sameSecret, failed.
    if (!imported.isEmpty())
        text.append(naming(imported, QObject::tr("%1 was imported."), QObject::tr("%1 were imported.")));
    if (!changed.isEmpty()) {
        text.append(naming(changed, QObject::tr("%1 was changed on another device, so it was not replaced."),
                           QObject::tr("%1 were changed on another device, so they were not replaced.")));
        // A changed row goes back to the conflict list, so the hint points there.
        pointAt(explain, changed, m_model.importConflictTokenList(),
                QObject::tr("%1 is still listed under \"Replace Tokens?\": import it again to replace it as it is "
                            "stored now."),
                QObject::tr("%1 are still listed under \"Replace Tokens?\": import them again to replace them as they "
                            "are stored now."));
    }
    if (!alike.isEmpty()) {
        text.append(naming(alike,
                           QObject::tr("%1 was changed on another device to the very token imported, so it is stored "
                                       "already."),
                           QObject::tr("%1 were changed on another device to the very tokens imported, so they are "
                                       "stored already.")));
        pointAt(explain, alike, m_model.importDuplicateTokenList(),
                QObject::tr("%1 is listed under \"Duplicate Tokens\" now, since it is stored already."),
                QObject::tr("%1 are listed under \"Duplicate Tokens\" now, since they are stored already."));
    }
    // A rename pairs two names: one sentence each, or a list of pairs would not say which became which.
    for (const ImportExportUIModel::Renamed& pair : renamed) {
        text.append(
            QObject::tr("%1 was renamed %2 on another device, so it was not replaced.").arg(pair.was, pair.now));
        // The renamed token keeps its secret: a row added now stands beside it, never in its place.
        if (lists(m_model.importTokenList(), pair.was))
            explain.append(QObject::tr("%1 is listed under \"New Tokens to Import\" now: tick it and import again to "
                                       "add it beside %2.")
                               .arg(pair.was, pair.now));
        else if (lists(m_model.importConflictTokenList(), pair.was))
            explain.append(QObject::tr("%1 is listed under \"Replace Tokens?\" now: tick it and import again to "
                                       "replace the token stored now.")
                               .arg(pair.was));
        else if (lists(m_model.importDuplicateTokenList(), pair.was))
            explain.append(
                QObject::tr("%1 is listed under \"Duplicate Tokens\" now, since its secret is stored already.")
                    .arg(pair.was));
    }
    if (!deleted.isEmpty())
        text.append(naming(deleted, QObject::tr("%1 was deleted on another device, so it was not replaced."),
                           QObject::tr("%1 were deleted on another device, so they were not replaced.")));
    if (!deletedHere.isEmpty())
        text.append(naming(deletedHere, QObject::tr("%1 was deleted, so it was not replaced."),
                           QObject::tr("%1 were deleted, so they were not replaced.")));
    // Rows deleted on another device and rows deleted here both come back as new tokens, so one
    // hint names them together.
    if (const QStringList gone = deleted + deletedHere; !gone.isEmpty()) {
        pointAt(explain, gone, m_model.importTokenList(),
                QObject::tr("%1 is listed under \"New Tokens to Import\" now: tick it and import again to add it "
                            "back."),
                QObject::tr("%1 are listed under \"New Tokens to Import\" now: tick them and import again to add "
                            "them back."));
    }
    if (!added.isEmpty()) {
        text.append(naming(added, QObject::tr("%1 was added on another device meanwhile, so it was not imported."),
                           QObject::tr("%1 were added on another device meanwhile, so they were not imported.")));
        pointAt(explain, added, m_model.importConflictTokenList(),
                QObject::tr("%1 is listed under \"Replace Tokens?\" now: tick it and import again to replace the "
                            "token stored now."),
                QObject::tr("%1 are listed under \"Replace Tokens?\" now: tick them and import again to replace the "
                            "tokens stored now."));
    }
    // The token under the row's name now holds a secret the user kept all along, under its old name: replacing it
    // is offered only with what it would overwrite said.
    for (const ImportExportUIModel::Renamed& pair : renamedOnto) {
        text.append(
            QObject::tr("%1 was renamed %2 on another device, so %2 was not imported.").arg(pair.was, pair.now));
        if (lists(m_model.importConflictTokenList(), pair.now))
            explain.append(QObject::tr("%1 is listed under \"Replace Tokens?\" now: replacing it would overwrite the "
                                       "secret of the token that was %2.")
                               .arg(pair.now, pair.was));
    }
    if (!same.isEmpty()) {
        text.append(naming(same, QObject::tr("%1 was added on another device meanwhile, with the same secret."),
                           QObject::tr("%1 were added on another device meanwhile, with the same secrets.")));
    }
    if (!sameSecret.isEmpty()) {
        // Each named with the name its secret is stored under now.
        if (sameSecret.size() == 1) {
            text.append(QObject::tr("%1 was added on another device meanwhile as %2, with the same secret, so it was "
                                    "not imported.")
                            .arg(sameSecret.first().row, sameSecret.first().stored));
        } else {
            QStringList pairs;
            for (const ImportExportUIModel::StoredAs& pair : sameSecret)
                pairs.append(QObject::tr("%1 as %2").arg(pair.row, pair.stored));
            text.append(QObject::tr("%1 were added on another device meanwhile, with the same secrets, so they were "
                                    "not imported.")
                            .arg(pairs.join(QStringLiteral(", "))));
        }
        QStringList rows;
        for (const ImportExportUIModel::StoredAs& pair : sameSecret)
            rows.append(pair.row);
        pointAt(explain, rows, m_model.importDuplicateTokenList(),
                QObject::tr("%1 is listed under \"Duplicate Tokens\" now, since its secret is stored already."),
                QObject::tr("%1 are listed under \"Duplicate Tokens\" now, since their secrets are stored already."));
        // A rename hint for each pair, whether or not its row is listed now.
        for (const ImportExportUIModel::StoredAs& pair : sameSecret)
            explain.append(QObject::tr("To keep %1 under its own name, rename %2.").arg(pair.row, pair.stored));
    }
    if (!failed.isEmpty())
        text.append(naming(failed, QObject::tr("%1 failed to import too."), QObject::tr("%1 failed to import too.")));
    // imported and failed rows do not count toward the title. Two changed and one deleted give
    // notReplaced 3 and count 3, so the title says "not replaced". One more added gives count 4
    // against 3, so it says "not imported".
    const qsizetype notReplaced = changed.size() + deleted.size() + deletedHere.size() + renamed.size() + alike.size();
    const qsizetype count = notReplaced + added.size() + same.size() + sameSecret.size() + renamedOnto.size();
    const QString title = count == notReplaced
                              ? agreeing(count, QObject::tr("Token not replaced"), QObject::tr("Tokens not replaced"))
                              : agreeing(count, QObject::tr("Token not imported"), QObject::tr("Tokens not imported"));
    // Each sentence goes on its own line, and the hints run together as one space-joined
    // paragraph.
    m_effects.tell(title, text.join(u'\n'), explain.join(u' '), std::move(retry));
}
