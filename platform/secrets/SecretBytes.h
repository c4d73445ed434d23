#pragma once

// Secret bytes (a password, a key, a value in the clear) that must not outlive their use in memory.
#include <QByteArray>
#include <QString>

namespace SecretBytes {

// Overwrites the bytes in place, in a way the compiler keeps, and empties `bytes`. When `bytes` shares its buffer,
// only the copy made for it is overwritten, so another holder keeps its bytes: wipe the last holder of them.
void wipe(QByteArray& bytes);
// The same for a text (a password as typed).
void wipe(QString& text);

} // namespace SecretBytes
