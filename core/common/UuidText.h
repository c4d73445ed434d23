#pragma once

// UUID texts as stored records and other devices carry them: upper case out, either case in, no braces.
#include <QString>
#include <QUuid>
#include <optional>

// None unless the text is exactly 8-4-4-4-12 hexadecimal digits.
[[nodiscard]] std::optional<QUuid> uuidFromText(const QString& text);
[[nodiscard]] QString uuidText(const QUuid& uuid);
