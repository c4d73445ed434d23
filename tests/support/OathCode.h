#pragma once

#include <QString>
#include <ctime>

// liboath's code for a Base32 secret at `moment`: 6 digits, `period`-second steps, SHA-1. The independent reference
// the codes on screen and on the clipboard are checked against; empty when liboath refuses the secret.
[[nodiscard]] QString oathCode(const QString& base32, time_t moment, unsigned period = 30);
