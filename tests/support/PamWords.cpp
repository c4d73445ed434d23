/*
 * Turns a PAM status into Linux-PAM's own message, decoded from the locale's encoding.
 */
#include "tests/support/PamWords.h"

#include <security/pam_appl.h>

QString pamWords(int status)
{
    return QString::fromLocal8Bit(pam_strerror(nullptr, status));
}
