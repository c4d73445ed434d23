#pragma once

// Text helpers shared by every module. Counts and positions are in user-perceived characters (grapheme clusters);
// whitespace is the Unicode White_Space set, line breaks included.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace StringExt {

// The grapheme clusters of `text`, as views into it.
[[nodiscard]] QList<QStringView> characters(const QString& text);
[[nodiscard]] qsizetype characterCount(const QString& text);

[[nodiscard]] QString trimmed(const QString& text);
[[nodiscard]] bool isBlank(const QString& text);
[[nodiscard]] QString removingWhitespace(const QString& text);
[[nodiscard]] QString removing(const QString& text, const QString& separator);
// A cheap look at the shape only: "{...}" or "[...]" once trimmed; nothing is parsed.
[[nodiscard]] bool isJSON(const QString& text);
// Keeps alphabetic characters (letter-numbers included), marks, decimal digits, connector punctuation, the zero-width
// joiners, ".", ":", "@" and "-" (safe file names).
[[nodiscard]] QString sanitized(const QString& text);
// Pads in front up to `length`, or keeps only the last `length` characters.
[[nodiscard]] QString leftPadded(const QString& text, qsizetype length, QChar pad);
[[nodiscard]] QString character(const QString& text, qsizetype position);
// Positions are clamped into the text; `to` is exclusive.
[[nodiscard]] QString substring(const QString& text, qsizetype from, qsizetype to);
[[nodiscard]] QString substringFrom(const QString& text, qsizetype from);
[[nodiscard]] QString substringTo(const QString& text, qsizetype to);
// Breaks long alert lines after the first ".", ",", " " or "/" (and the blanks that follow it) once a line holds
// width - 8 characters.
[[nodiscard]] QString wrap(const QString& text, qsizetype atChar);
// Only A-Z and 2-7 (the empty text matches).
[[nodiscard]] bool matchesBase32Alphabet(const QString& text);
[[nodiscard]] QString base64Encoded(const QString& text);
// Strict standard Base64 of UTF-8 text; none when either layer is malformed.
[[nodiscard]] std::optional<QString> base64Decoded(const QString& text);
// The text of strict UTF-8 bytes; none when they are not UTF-8.
[[nodiscard]] std::optional<QString> utf8Text(const QByteArray& bytes);
// SHA-1 of the UTF-8 bytes as 40 lower-case hex digits.
[[nodiscard]] QString sha1Hex(const QString& text);
// SHA-1 of the bytes as they are, as 40 lower-case hex digits.
[[nodiscard]] QString sha1Hex(const QByteArray& bytes);

} // namespace StringExt
