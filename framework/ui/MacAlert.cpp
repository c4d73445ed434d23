/*
 * Keeps one configurable alert whose public fields (title, message, explain, style, buttons,
 * suppression checkbox) a show function fills and present hands to an AlertPresenter as
 * AlertContent. Each show function calls reset first and present last. present copies the shown
 * buttons and suppression into the completion callback and numbers the presentation. An answer
 * therefore runs the actions that were shown, and clears the fields only if no later alert was
 * presented meanwhile. The shared instance presents through DialogAlertPresenter and finds its
 * parent with applicationAlertParent.
 */
#include "framework/ui/MacAlert.h"

#include "framework/ui/AlertParent.h"
#include "framework/ui/AlertPresenter.h"
#include "framework/ui/DialogAlertPresenter.h"

using namespace Qt::StringLiterals;

MacAlert& MacAlert::shared()
{
    // A function-local static, built on its first use.
    static MacAlert instance(std::make_shared<DialogAlertPresenter>());
    return instance;
}

MacAlert::MacAlert(std::shared_ptr<AlertPresenter> presenter, ParentFinder parentFinder)
    : m_presenter(std::move(presenter)), m_parentFinder(std::move(parentFinder))
{
    if (!m_parentFinder)
        m_parentFinder = &applicationAlertParent;
}

MacAlert::~MacAlert() = default;

void MacAlert::reset()
{
    title.clear();
    message.clear();
    explain.clear();
    // Warning is the style every show starts from.
    style = Style::warning;
    showsSuppressionButton = false;
    suppressionButton.reset();
    buttons.clear();
    withdrawnWith.clear();
}

void MacAlert::showError(AppErrors error, const QList<Button>& newButtons, std::optional<Button> suppression)
{
    // Starts clean: buttons of an earlier alert must never reach this one.
    reset();
    // Missing error texts fall back to fixed English wording; a missing suggestion leaves explain
    // empty.
    title = errorDescription(error).value_or(u"Undefined Error"_s);
    message = failureReason(error).value_or(u"The Error raised was undefined"_s);
    explain = recoverySuggestion(error).value_or(QString());
    // An empty list keeps buttons empty, and content() then offers a single OK.
    if (!newButtons.isEmpty())
        buttons = newButtons;
    if (suppression) {
        showsSuppressionButton = true;
        suppressionButton = std::move(suppression);
    }
    present();
}

void MacAlert::showCustom(const QString& newTitle, const QString& newMessage, const QString& newExplain,
                          const QList<Button>& newButtons, std::optional<Button> suppression, QObject* newWithdrawnWith)
{
    reset();
    withdrawnWith = newWithdrawnWith;
    title = newTitle;
    message = newMessage;
    explain = newExplain;
    if (!newButtons.isEmpty()) {
        buttons = newButtons;
        // A lone button without a label counts as "not cancel" and gets its Cancel too.
        if (buttons.size() == 1 && buttons.first().label.value_or(QString()).toLower() != u"cancel"_s)
            buttons << Button{u"Cancel"_s, {}};
    }
    if (suppression) {
        showsSuppressionButton = true;
        suppressionButton = std::move(suppression);
    }
    present();
}

void MacAlert::showConfirm(const QString& newTitle, const QString& newMessage, std::function<void()> action)
{
    reset();
    title = newTitle;
    message = newMessage;
    // OK runs the action; Cancel has none and only closes.
    buttons << Button{u"OK"_s, std::move(action)} << Button{u"Cancel"_s, {}};
    present();
}

void MacAlert::showNSError(const PlatformError& error)
{
    reset();
    QString reason;
    // The underlying error's reason or description comes first; the error's own is used only when
    // that gives an empty text.
    if (error.underlyingError)
        reason = error.underlyingError->localizedFailureReason.value_or(error.underlyingError->localizedDescription);
    if (reason.isEmpty())
        reason = error.localizedFailureReason.value_or(error.localizedDescription);
    // Code 4 with reason "No such file" gives "Error 4: No such file".
    title = u"Error "_s + QString::number(error.code) + u": "_s + reason;
    message = error.localizedDescription;
    if (error.filePath)
        explain = *error.filePath;
    present();
}

void MacAlert::setSuppressionButton(std::optional<QString> label, std::function<void()> action)
{
    showsSuppressionButton = true;
    suppressionButton = Button{std::move(label), std::move(action)};
}

AlertContent MacAlert::content() const
{
    AlertContent c;
    c.title = title;
    c.message = message;
    c.explain = explain;
    c.style = style;
    for (const Button& button : buttons) {
        const QString label = button.label.value_or(QString());
        // A button without a label shows as OK; a label equal to "cancel" in any case takes the
        // cancel role.
        c.buttons << AlertContent::Button{label.isEmpty() ? u"OK"_s : label, label.toLower() == u"cancel"_s
                                                                                 ? AlertContent::Role::cancel
                                                                                 : AlertContent::Role::normal};
    }
    // The content always offers at least one button.
    if (c.buttons.isEmpty())
        c.buttons << AlertContent::Button{u"OK"_s, AlertContent::Role::normal};
    c.showsSuppression = showsSuppressionButton;
    c.withdrawnWith = withdrawnWith;
    if (suppressionButton)
        c.suppressionLabel = suppressionButton->label.value_or(QString());
    return c;
}

void MacAlert::present()
{
    // Each presentation gets a new number, so a callback that sees a larger one knows a later
    // alert was presented.
    const quint64 generation = ++m_generation;
    // The answer acts on what was shown, even if another alert was configured meanwhile.
    auto done = [this, generation, shownButtons = buttons, shownSuppression = suppressionButton,
                 suppressionShown = showsSuppressionButton](AlertAnswer answer) {
        // Only the latest alert clears the shared fields, so an earlier answer cannot wipe an
        // alert configured after it.
        if (generation == m_generation)
            reset();
        handleResponse(answer, shownButtons, shownSuppression, suppressionShown);
    };
    // content() is built from the fields as they stand now, before any answer can reset them.
    m_presenter->present(content(), m_parentFinder(), std::move(done));
}

// The suppression action runs only when the checkbox was shown, checked and has an action; a
// button index outside the shown buttons, such as -1, runs no button action.
void MacAlert::handleResponse(const AlertAnswer& answer, const QList<Button>& shownButtons,
                              const std::optional<Button>& shownSuppression, bool suppressionShown)
{
    // The checkbox acts first, whichever button closed the alert.
    if (suppressionShown && answer.suppressionChecked && shownSuppression && shownSuppression->action)
        shownSuppression->action();
    // Every button runs its own action, however many there are.
    if (answer.button >= 0 && answer.button < shownButtons.size() && shownButtons.at(answer.button).action)
        shownButtons.at(answer.button).action();
}
