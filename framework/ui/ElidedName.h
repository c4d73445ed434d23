#pragma once

// A name shown on one line and cut to its room by the Elide rule: a plain name in a frame ("Edit '%1'"), or a token's
// "Issuer (account)", which gives way in its issuer first so that tokens of one long issuer still read apart.
#include "framework/ui/Elide.h"

#include <QString>

struct TokenName;

class ElidedName
{
public:
    ElidedName() = default;
    // `frame` holds "%1" where `name` goes; only the name gives way.
    explicit ElidedName(const QString& name, const QString& frame = QStringLiteral("%1"));
    // `before` stands whole ahead of the name ("Added "); it holds no "%".
    [[nodiscard]] static ElidedName of(const TokenName& name, const QString& before = {});

    [[nodiscard]] QString whole() const;
    // What shows in `width`: whole where it fits, else cut.
    [[nodiscard]] QString fitted(qreal width, const Elide::Measure& measure) const;
    // The narrowest fitted() gives.
    [[nodiscard]] QString least() const;

    bool operator==(const ElidedName&) const = default;

private:
    QString m_frame = QStringLiteral("%1");
    QString m_first;
    // The account of a token's name; the frame then holds "%2" for it.
    QString m_second;
    bool m_pair = false;
};
