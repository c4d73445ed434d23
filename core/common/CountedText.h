#pragma once

// Texts that agree with a count ("was"/"were", "it"/"them", "Token"/"Tokens"): only one of a kind reads singular,
// so 0 and 2 read alike. Both forms come translated, with the same placeholders.
#include <QString>
#include <QStringList>

namespace CountedText {

[[nodiscard]] inline QString agreeing(qsizetype count, const QString& one, const QString& many)
{
    return count == 1 ? one : many;
}

// The form for the number of `names`, with the names, comma-separated, in its %1.
[[nodiscard]] inline QString naming(const QStringList& names, const QString& one, const QString& many)
{
    return agreeing(names.size(), one, many).arg(names.join(QStringLiteral(", ")));
}

} // namespace CountedText
