#pragma once

// A fast reader for the item-comment record in the plain form this application writes; a load reads one per token.
#include <QString>
#include <QUuid>
#include <optional>

struct CommentRecordFields
{
    QUuid id;
    QString warningLine;
    qint64 RowIndex;
    QString Username;
    QString Issuer;
    QString TokenID;
    qint64 Period;
    qint64 Digits;
    QString Algorithm;
};

// The nine members of a flat record of plain strings and integers; none for anything else (escaped or nested
// values, repeated members, fractions, a missing member...), which the general JSON path then decides.
[[nodiscard]] std::optional<CommentRecordFields> readPlainCommentRecord(QStringView text);
