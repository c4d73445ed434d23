#pragma once

// The six pages as the window shows them: title, symbol and the order of their buttons in the bar.
#include "framework/preferences/prefsSwitcher.h"

#include <QList>
#include <QString>
#include <optional>

namespace PrefsPages {

[[nodiscard]] QString title(prefsSwitcher page);
[[nodiscard]] QString symbol(prefsSwitcher page);
// The objectName of the page's button in the bar.
[[nodiscard]] QString buttonName(prefsSwitcher page);
// Not the stored order: the everyday pages first.
[[nodiscard]] const QList<prefsSwitcher>& barOrder();
// None outside 0 to 5.
[[nodiscard]] std::optional<prefsSwitcher> fromRawValue(int raw);

} // namespace PrefsPages
