#pragma once

// What the input field does, without a widget: the change rule (a blanked text brings the default text back), when
// the clear button shows, and what the eye button of a secret does.
#include <QString>

namespace InputFieldRules {

// The text to keep after a change: the default text when the new text is blank and the default is not.
[[nodiscard]] QString afterChange(const QString& text, const QString& defaultText);

// The clear button shows while the text is not empty, differs from the default and the default is not blank.
[[nodiscard]] bool showsClearButton(const QString& text, const QString& defaultText);

enum class EyeAction { authenticate, toggle };
// Revealing a secret that needs the login check first asks for the login; once logged in, a press toggles.
[[nodiscard]] EyeAction eyeAction(bool useBiometric, bool isLoggedIn);

// A click into a secret that needs the login check starts the login check (it does nothing once logged in).
[[nodiscard]] bool clickAuthenticates(bool isSecureField, bool useBiometric);

} // namespace InputFieldRules
