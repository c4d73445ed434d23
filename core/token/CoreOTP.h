#pragma once

// The bridge from a stored token to its code: decodes (and repairs) the Base32 secret, picks the algorithm by name,
// and reports every failure as no code.
#include "core/token/TokenModel.h"
#include "platform/dispatch/Clock.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class CoreOTP
{
public:
    CoreOTP();
    explicit CoreOTP(TokenModelPtr model, const Clock& clock = Clock::system());

    // Holds no model; used only for correctTrailingCharacters, which then changes no token.
    static CoreOTP& shared();

    // The model's code of the whole second `time` (seconds since 1970), or of the present moment when it is negative;
    // none without a model or when any step fails.
    [[nodiscard]] std::optional<QString> generate(qint64 time = -1);
    // Drops the last characters while they add no byte to the decoded secret (a 17th character, trailing blanks,
    // all of a padding); returns the argument unchanged otherwise. With a model, the model takes the repaired secret
    // and hands it to its repairWriteBack, once.
    QString correctTrailingCharacters(const QString& secret);
    // Strict decode, else repair and lenient decode. Throws Base32::Error when the lenient decode fails.
    [[nodiscard]] QByteArray decodeSecret(const QString& secret);

    TokenModelPtr model;

private:
    const Clock* m_clock;
};
