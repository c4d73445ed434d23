#include "platform/secrets/SecretBytes.h"

#include <cstring>

namespace SecretBytes {

void wipe(QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    explicit_bzero(bytes.data(), static_cast<size_t>(bytes.size())); // data() detaches a shared buffer first
    bytes.clear();
}

} // namespace SecretBytes
