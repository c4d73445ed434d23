#pragma once

// Base32 (RFC 4648 alphabet) for token secrets: a canonical encoder, a strict decoder and a lenient one for repair.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace Base32 {

enum class Error {
    incompleteBlock,      // the significant length leaves a remainder no byte count produces
    nonAlphabetCharacter, // outside the alphabet, or not ASCII
    strayBits,            // non-zero leftover bits in a short final group
};

// Padded with "=" to whole groups of 8; never fails.
[[nodiscard]] QString encode(QByteArrayView bytes);
// Accepts lower case and any number of trailing "=", nothing else; throws Base32::Error.
[[nodiscard]] QByteArray decode(QStringView text);
// Whether decode() takes the text.
[[nodiscard]] bool decodesStrictly(QStringView text);
// Folds case, trims "=" and then whitespace at both ends, drops incomplete trailing bits.
// Throws Base32::Error::nonAlphabetCharacter only.
[[nodiscard]] QByteArray lenientDecode(const QString& text);

} // namespace Base32
