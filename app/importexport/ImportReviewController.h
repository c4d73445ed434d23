#pragma once

// What the review's buttons do: import the chosen rows and say how it went, or drop the review.
#include "core/common/AppErrors.h"

#include <functional>

class ImportExportUIModel;

class ImportReviewController
{
public:
    struct Effects
    {
        // Brings the keychain mover's lists up to date with the keychains.
        std::function<void()> refreshMover;
        // Selects the first token and shows the token page.
        std::function<void()> showTokens;
        // Shows an alert; `retry`, when set, is offered as a button.
        std::function<void(AppErrors error, std::function<void()> retry)> showAlert;
        // Opens the Import tab again with the review kept.
        std::function<void()> reopenReview;
    };

    enum class Outcome { imported, partial, noneImported, nothingChosen };

    ImportReviewController(ImportExportUIModel& model, Effects effects);

    // "Import tokens". After a partial import the saved tokens are shown at once and the failed rows stay in the
    // review, which the alert's "Try Again" reopens.
    Outcome importTokens();
    // "Cancel" and "No new Tokens".
    void cancel();

private:
    ImportExportUIModel& m_model;
    Effects m_effects;
};
