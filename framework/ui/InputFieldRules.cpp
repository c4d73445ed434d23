/*
 * Holds InputField's decisions as plain functions of strings and flags, so they can be tested
 * without a widget.
 */
#include "framework/ui/InputFieldRules.h"

#include "core/common/StringExt.h"

namespace InputFieldRules {

QString afterChange(const QString& text, const QString& defaultText)
{
    if (StringExt::isBlank(text) && !StringExt::isBlank(defaultText))
        return defaultText;
    return text;
}

bool showsClearButton(const QString& text, const QString& defaultText)
{
    // With default "Linux", the text "Linux" hides the button and "Mac" shows it; a blank default
    // always hides it.
    return !text.isEmpty() && !StringExt::isBlank(defaultText) && text != defaultText;
}

EyeAction eyeAction(bool useBiometric, bool isLoggedIn)
{
    return useBiometric && !isLoggedIn ? EyeAction::authenticate : EyeAction::toggle;
}

bool clickAuthenticates(bool isSecureField, bool useBiometric)
{
    return isSecureField && useBiometric;
}

} // namespace InputFieldRules
