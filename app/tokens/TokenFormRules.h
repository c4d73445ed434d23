#pragma once

// The add and edit forms' rules over the shared form model: picker texts, enabled buttons, why a secret is
// refused and how a typed secret is cleaned.
#include "app/shell/Keycode.h"
#include "core/token/TokenModel.h"

#include <QString>
#include <optional>

class EmptyTokenModel;

namespace TokenFormRules {

[[nodiscard]] QString optionText(tokenPeriods period);
[[nodiscard]] QString optionText(tokenDigits digits);
[[nodiscard]] QString optionText(tokenAlgorithms algorithm);

// Upper case, without any whitespace: a secret pasted as "abcd efgh" is held as "ABCDEFGH".
[[nodiscard]] QString cleanedSecret(const QString& typed);

[[nodiscard]] bool clearEnabled(const EmptyTokenModel& form);
[[nodiscard]] bool addEnabled(const EmptyTokenModel& form);
// What keeps the form from being saved, in words for the user; none when it can be saved.
[[nodiscard]] std::optional<QString> whyNotValid(const EmptyTokenModel& form);
// What keeps a typed secret from being saved, shown under its field; none while the secret is empty or sound.
[[nodiscard]] std::optional<QString> secretNote(const EmptyTokenModel& form);
// The same for the issuer and the username, in both forms; none while the name is empty or long enough.
[[nodiscard]] std::optional<QString> issuerNote(const EmptyTokenModel& form);
[[nodiscard]] std::optional<QString> usernameNote(const EmptyTokenModel& form);

// The edit form: `loadedHash` is the form's content hash right after the token was loaded; `stored`: the list still
// holds the loaded token (another device may have deleted it).
[[nodiscard]] bool resetEnabled(const EmptyTokenModel& form, const QString& loadedHash, bool stored);
[[nodiscard]] bool canUpdate(const EmptyTokenModel& form, const QString& loadedHash, bool stored);

// The keys both forms answer, wherever the focus is in them.
enum class FormKey { none, toggleAdvanced, submit, escape };
// `command` is Ctrl, as the key record names it.
[[nodiscard]] FormKey formKey(Keycode key, bool command);

} // namespace TokenFormRules
