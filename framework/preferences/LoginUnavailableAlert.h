#pragma once

// Says why a login check could not run. Without it a locked Orvane or export stays shut with no word why, and even
// the lock's own switch cannot be turned off, since that asks for the login too.
#include <QString>

class NativeAlert;

namespace LoginUnavailableAlert {

// `problem` is the system's answer; empty when it gave none.
void show(NativeAlert& alert, const QString& problem);

} // namespace LoginUnavailableAlert
