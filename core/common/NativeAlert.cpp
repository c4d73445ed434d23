/*
 * Holds the alert request as plain fields plus an optional AppErrors case and builds an Alert from
 * them on demand. Each show operation fills the texts and buttons first and calls setActiveError
 * last, so activeErrorChanged fires once the content is in place. showManual and
 * show(PlatformError) use the manual case with texts they supply. alert() follows one of two
 * paths: a case-only alert with the case's texts and one OK button, or, once buttons or texts were
 * given, the fields with the case's texts as fallback. reset() and takeAlert() both clear the
 * fields, and only reset also clears the active case.
 */
#include "core/common/NativeAlert.h"

#include "core/common/StringExt.h"

using buttonType = NativeAlert::Button::buttonType;

NativeAlert::Button::Button(QString buttonLabel, std::function<void()> buttonAction, buttonType buttonKind)
    : label(std::move(buttonLabel)), action(std::move(buttonAction)), type(buttonKind)
{
}

// Delegates to the other constructor with the last two arguments in swapped order.
NativeAlert::Button::Button(QString buttonLabel, buttonType buttonKind, std::function<void()> buttonAction)
    : Button(std::move(buttonLabel), std::move(buttonAction), buttonKind)
{
}

NativeAlert::Button NativeAlert::Button::makeDefault(QString label, std::function<void()> action)
{
    return {std::move(label), std::move(action), buttonType::default_};
}

NativeAlert::Button NativeAlert::Button::makeCancel(QString label, std::function<void()> action)
{
    return {std::move(label), std::move(action), buttonType::cancel};
}

NativeAlert::Button NativeAlert::Button::makeDestructive(QString label, std::function<void()> action)
{
    return {std::move(label), std::move(action), buttonType::destructive};
}

NativeAlert& NativeAlert::shared()
{
    static NativeAlert* instance = new NativeAlert(); // lives until the process ends
    return *instance;
}

NativeAlert::NativeAlert(QObject* parent) : QObject(parent) {}

void NativeAlert::setActiveError(std::optional<AppErrors> error)
{
    m_activeError = error;
    // The signal fires on every call, even when the value does not change.
    Q_EMIT activeErrorChanged();
}

void NativeAlert::setIsPresented(bool presented)
{
    // Writing true is ignored, because being presented depends only on activeError.
    if (!presented)
        reset();
}

void NativeAlert::reset()
{
    clearContent();
    setActiveError(std::nullopt);
}

// Leaves m_activeError and wrapAtChar untouched.
void NativeAlert::clearContent()
{
    title.clear();
    text.clear();
    explain.clear();
    manualButtons = false;
    isNSError = false;
    primaryButton.reset();
    secondaryButton.reset();
}

void NativeAlert::show(AppErrors error)
{
    setActiveError(error);
}

void NativeAlert::show(AppErrors error, Button primary)
{
    primaryButton = std::move(primary);
    manualButtons = true;
    setActiveError(error);
}

void NativeAlert::show(AppErrors error, Button primary, std::optional<Button> secondary)
{
    primaryButton = std::move(primary);
    secondaryButton = std::move(secondary);
    manualButtons = true;
    setActiveError(error);
}

void NativeAlert::showManual(const QString& alertTitle, const QString& alertText, const QString& alertExplain,
                             std::optional<Button> primary, std::optional<Button> secondary)
{
    title = alertTitle;
    text = alertText;
    explain = alertExplain;
    primaryButton = std::move(primary);
    secondaryButton = std::move(secondary);
    manualButtons = true;
    setActiveError(AppErrors::manual);
}

void NativeAlert::show(AppErrors error, const QString& buttonLabel, std::function<void()> action)
{
    primaryButton = Button::makeDefault(buttonLabel, std::move(action));
    manualButtons = true;
    setActiveError(error);
}

void NativeAlert::showManual(const QString& alertTitle, const QString& alertText, const QString& alertExplain,
                             std::optional<Button> primary)
{
    title = alertTitle;
    text = alertText;
    explain = alertExplain;
    primaryButton = std::move(primary);
    manualButtons = true;
    setActiveError(AppErrors::manual);
}

void NativeAlert::show(const PlatformError& nsError)
{
    // Uses the failure reason when one is present, otherwise the description.
    const auto reasonOf = [](const PlatformError& error) {
        return error.localizedFailureReason.value_or(error.localizedDescription);
    };
    // The underlying error's reason comes first, and an empty one falls back to this error's own.
    // For example, code 5 with an underlying reason "Disk full" gives the title "Error 5: Disk
    // full", wrapped at wrapAtChar.
    QString reason = nsError.underlyingError ? reasonOf(*nsError.underlyingError) : QString();
    if (reason.isEmpty())
        reason = reasonOf(nsError);
    title = StringExt::wrap(QStringLiteral("Error ") + QString::number(nsError.code) + QStringLiteral(": ") + reason,
                            wrapAtChar);
    text = StringExt::wrap(nsError.localizedDescription, wrapAtChar);
    // Without a file path, explain keeps whatever it held before.
    if (nsError.filePath)
        explain = StringExt::wrap(*nsError.filePath, wrapAtChar);
    isNSError = true;
    setActiveError(AppErrors::manual);
}

namespace {

NativeAlert::AlertButton alertButton(const NativeAlert::Button& button)
{
    // A cancel button with an empty label becomes the platform's standard Cancel and carries no
    // action.
    if (button.type == buttonType::cancel && button.label.isEmpty())
        return {QStringLiteral("Cancel"), buttonType::cancel, {}, true};
    // An empty action is replaced with a no-op, so a presenter can call the action without
    // checking it.
    return {button.label, button.type, button.action ? button.action : [] {}, false};
}

NativeAlert::AlertButton standardDismiss()
{
    return {QStringLiteral("OK"), buttonType::default_, {}, true};
}

} // namespace

NativeAlert::Alert NativeAlert::alert() const
{
    const QString undefinedTitle = QStringLiteral("Undefined Error");
    // Case-only path: neither buttons nor texts were supplied.
    if (!manualButtons && !isNSError) {
        // The case's own texts: reason and suggestion, an empty suggestion counting as present.
        Alert built;
        if (!m_activeError) {
            built.title = undefinedTitle;
            built.message = QStringLiteral("The Error raised was undefined");
        } else {
            built.title = errorDescription(*m_activeError).value_or(undefinedTitle);
            QStringList parts;
            if (const auto reason = failureReason(*m_activeError))
                parts.append(*reason);
            if (const auto suggestion = recoverySuggestion(*m_activeError))
                parts.append(*suggestion);
            const QString joined = parts.join(QStringLiteral("\n\n"));
            // With neither a reason nor a suggestion, the message stays none.
            if (!joined.isEmpty())
                built.message = joined;
        }
        built.buttons = {{QStringLiteral("OK"), buttonType::default_, [] {}, false}};
        return built;
    }

    Alert built;
    const std::optional<AppErrors> error = m_activeError;
    // Field path: each supplied text wins, and the case's texts fill the gaps.
    built.title = !title.isEmpty() ? title : (error ? errorDescription(*error) : std::nullopt).value_or(undefinedTitle);
    const QString messageText =
        !text.isEmpty()
            ? text
            : (error ? failureReason(*error) : std::nullopt).value_or(QStringLiteral("The Error raised was undefined"));
    // Whether the suggestion is used depends on title being empty, not on explain: once a title
    // was given, explain is used as it is, even when empty.
    const QString explanation =
        !title.isEmpty() ? explain : (error ? recoverySuggestion(*error) : std::nullopt).value_or(QString());
    built.message =
        StringExt::characterCount(explanation) < 4 ? messageText : messageText + QStringLiteral("\n\n") + explanation;

    // A secondary button is shown only together with a primary one. With no primary, the standard
    // OK button is used.
    if (primaryButton && secondaryButton)
        built.buttons = {alertButton(*primaryButton), alertButton(*secondaryButton)};
    else if (primaryButton)
        built.buttons = {alertButton(*primaryButton)};
    else
        built.buttons = {standardDismiss()};
    return built;
}

NativeAlert::Alert NativeAlert::takeAlert()
{
    Alert built = alert();
    clearContent();
    return built;
}
