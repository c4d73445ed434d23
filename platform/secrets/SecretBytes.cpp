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

void wipe(QString& text)
{
    if (text.isEmpty())
        return;
    explicit_bzero(text.data(), static_cast<size_t>(text.size()) * sizeof(QChar)); // as above
    text.clear();
}

} // namespace SecretBytes
