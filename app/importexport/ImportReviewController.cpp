#include "app/importexport/ImportReviewController.h"

#include "framework/importexport/ImportExportUIModel.h"

#include <QObject>
#include <algorithm>

ImportReviewController::ImportReviewController(ImportExportUIModel& model, Effects effects)
    : m_model(model), m_effects(std::move(effects))
{
}

ImportReviewController::Outcome ImportReviewController::importTokens()
{
    const auto moveOn = [this] {
        if (m_effects.refreshMover)
            m_effects.refreshMover();
        if (m_effects.showTokens)
            m_effects.showTokens();
    };
    const auto alert = [this](AppErrors error, std::function<void()> retry = {}) {
        if (m_effects.showAlert)
            m_effects.showAlert(error, std::move(retry));
    };
    // Each token would fail in turn, and the alert would not say why.
    if (m_effects.cloudAccountMissing && m_effects.cloudAccountMissing()) {
        if (m_effects.askForKeychain) {
            m_effects.askForKeychain([this, alive = std::weak_ptr<bool>(m_alive)] {
                if (alive.expired())
                    return;
                if (m_effects.useLocalKeychain)
                    m_effects.useLocalKeychain();
                importTokens();
            });
        }
        return Outcome::waitingForKeychain;
    }
    const auto chosen = std::count(m_model.importSelection().cbegin(), m_model.importSelection().cend(), true);
    try {
        (void)m_model.importSelected();
    } catch (OTPError error) {
        switch (error) {
        case OTPError::ImportPartial:
            if (m_effects.keepReviewWhileAway)
                m_effects.keepReviewWhileAway();
            moveOn();
            if (!m_model.notReplaced().isEmpty())
                tellNotReplaced(m_model.totalRows() - m_model.notReplaced().size(), m_effects.reopenReview);
            else
                alert(appErrorsFrom(error), m_effects.reopenReview);
            return Outcome::partial;
        case OTPError::ImportNoImport:
            if (!m_model.notReplaced().isEmpty())
                tellNotReplaced(chosen - m_model.notReplaced().size(), {});
            // "All tokens failed" would hide the one cause the user can mend.
            else if (!(m_effects.reportClosedKeychain && m_effects.reportClosedKeychain()))
                alert(appErrorsFrom(error));
            return Outcome::noneImported;
        default:
            alert(appErrorsFrom(error));
            return Outcome::nothingChosen;
        }
    }
    moveOn();
    return Outcome::imported;
}

void ImportReviewController::cancel()
{
    m_model.clearImport();
}

void ImportReviewController::tellNotReplaced(qsizetype others, std::function<void()> retry)
{
    if (!m_effects.tell)
        return;
    const QStringList& names = m_model.notReplaced();
    const bool one = names.size() == 1;
    const QString title = one ? QObject::tr("Token not replaced") : QObject::tr("Tokens not replaced");
    const QString text =
        one ? QObject::tr("%1 was changed on another device, so it was not replaced.").arg(names.first())
            : QObject::tr("%1 were changed on another device, so they were not replaced.")
                  .arg(names.join(QStringLiteral(", ")));
    QString explain = one ? QObject::tr("Import it again to replace it as it is stored now.")
                          : QObject::tr("Import them again to replace them as they are stored now.");
    if (others > 0)
        explain += u' ' + QObject::tr("Other chosen tokens failed to import too.");
    m_effects.tell(title, text, explain, std::move(retry));
}
