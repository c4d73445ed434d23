#pragma once

// How a token is named to the user wherever it is named (lists, alerts, change messages, the tile): trimmed names,
// the issuer first, and a placeholder when neither name is set, so a label never opens on a bracket or a colon.
#include <QString>

class TokenModel;

struct TokenName
{
    QString title;  // the issuer, else the account, else the placeholder
    QString detail; // the account when the title is the issuer; empty otherwise

    [[nodiscard]] static TokenName of(const QString& issuer, const QString& account);
    [[nodiscard]] static TokenName of(const TokenModel& token);
    // What a token without issuer and account is called.
    [[nodiscard]] static QString placeholder();

    // One line: "Issuer (account)", or the title alone.
    [[nodiscard]] QString label() const;

    bool operator==(const TokenName&) const = default;
};
