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
    try {
        (void)m_model.importSelected();
    } catch (OTPError error) {
        switch (error) {
        case OTPError::ImportPartial:
            moveOn();
            alert(appErrorsFrom(error), m_effects.reopenReview);
            return Outcome::partial;
        case OTPError::ImportNoImport:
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
