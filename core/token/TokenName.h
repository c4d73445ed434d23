#pragma once

// How a token is named to the user wherever it is named (lists, alerts, change messages, the tile): trimmed names,
// the issuer first, and a placeholder when neither name is set, so a label never opens on a bracket or a colon.
#include <QString>
#include <optional>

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
    // label()'s frame around title ("%1") and detail ("%2") where there is a detail.
    [[nodiscard]] static QString labelFrame();
    // The name label() wrote as `label`, title and detail apart; none where it holds no detail. The detail ends the
    // label, with its own brackets paired: "Delta (dave (work))" is Delta and "dave (work)".
    [[nodiscard]] static std::optional<TokenName> fromLabel(const QString& label);

    bool operator==(const TokenName&) const = default;
};
