#include "app/importexport/ImportReviewController.h"

#include "framework/importexport/ImportExportUIModel.h"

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
    try {
        (void)m_model.importSelected();
    } catch (OTPError error) {
        switch (error) {
        case OTPError::ImportPartial:
            if (m_effects.keepReviewWhileAway)
                m_effects.keepReviewWhileAway();
            moveOn();
            alert(appErrorsFrom(error), m_effects.reopenReview);
            return Outcome::partial;
        case OTPError::ImportNoImport:
            // "All tokens failed" would hide the one cause the user can mend.
            if (!(m_effects.reportClosedKeychain && m_effects.reportClosedKeychain()))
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
