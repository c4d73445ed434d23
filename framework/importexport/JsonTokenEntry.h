#pragma once

// One entry of a JSON token file that the token reader would not take: what the review calls it and why it was
// left out, so that the rest of the file can still come in.
#include <QJsonValue>
#include <QString>

namespace JsonTokenEntry {

// The entry's token name when it gives one, else its place in the file (1-based `position`); `file` names the
// file when known.
[[nodiscard]] QString label(const QJsonValue& entry, qsizetype position, const QString& file);
// The first thing that keeps the token reader from taking the entry; a general reason when none is found.
[[nodiscard]] QString fault(const QJsonValue& entry);

} // namespace JsonTokenEntry
