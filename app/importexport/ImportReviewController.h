#pragma once

// What the review's buttons do: import the chosen rows and say how it went, or drop the review.
#include "core/common/AppErrors.h"

#include <QString>
#include <functional>
#include <memory>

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
        // True while the keychain in use cannot take tokens: the Cloud Keychain is chosen without a usable account.
        std::function<bool()> cloudAccountMissing;
        // Says why the import waits; `importIntoLocal`, offered as a button, switches to the local keychain and
        // imports there.
        std::function<void(std::function<void()> importIntoLocal)> askForKeychain;
        // Makes the local keychain the one in use.
        std::function<void()> useLocalKeychain;
        // After every save failed: true when the keychain in use could not be opened and the user was told so.
        std::function<bool()> reportClosedKeychain;
        // Keeps the review through the move to the token page, for reopenReview.
        std::function<void()> keepReviewWhileAway;
        // Shows an alert in words of its own; `retry`, when set, is offered as a button.
        std::function<void(const QString& title, const QString& text, const QString& explain,
                           std::function<void()> retry)>
            tell;
    };

    enum class Outcome { imported, partial, noneImported, nothingChosen, waitingForKeychain };

    ImportReviewController(ImportExportUIModel& model, Effects effects);

    // "Import tokens". After a partial import the saved tokens are shown at once and the failed rows stay in the
    // review, which the alert's "Try Again" reopens. Without a keychain to import into, nothing is tried: the user
    // is told why and may import into the local keychain instead. A stored token another device changed after the
    // review showed it is not replaced, nor stored again when another device deleted it (the row becomes a new token
    // to tick), and a new one another device stored meanwhile under the name of a chosen row is not overwritten: the
    // row becomes a choice to replace it. A row whose secret another device stored meanwhile is a duplicate now. The
    // user is told which.
    Outcome importTokens();
    // "Cancel" and "No new Tokens".
    void cancel();

private:
    // Says which chosen tokens were imported, which another device changed or added meanwhile and which failed
    // otherwise, each by name; it points only at rows the review lists now, the review "Try Again" shows.
    void tellOvertaken(std::function<void()> retry);

    ImportExportUIModel& m_model;
    Effects m_effects;
    // Lets an answer that comes after this controller is gone do nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
