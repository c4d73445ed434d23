#include "platform/auth/Authenticator.h"

#include <cstring>

void wipe(QByteArray& secret)
{
    if (secret.isEmpty())
        return;
    // data() detaches, so a copy shared with someone else is left to its owner.
    explicit_bzero(secret.data(), static_cast<size_t>(secret.size()));
    secret.clear();
}
