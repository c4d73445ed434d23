#pragma once

// PAM's own words for a status, as the login check quotes them: in the language of the process's locale, which
// Linux-PAM translates.
#include <QString>

QString pamWords(int status);
