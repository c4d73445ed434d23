#include "core/token/CoreOTP.h"

#include "core/common/StringExt.h"
#include "core/token/Base32.h"
#include "core/token/OTPGenerator.h"
#include "core/token/TokenLog.h"

CoreOTP::CoreOTP() : m_clock(&Clock::system()) {}

CoreOTP::CoreOTP(TokenModelPtr tokenModel, const Clock& clock) : model(std::move(tokenModel)), m_clock(&clock) {}

CoreOTP& CoreOTP::shared()
{
    static CoreOTP instance;
    return instance;
}

namespace {

// Codes are asked for every second: a token that keeps failing is reported when it starts to fail (its last code
// was not already the empty text of a failure), not on every tick. Never the secret.
void reportNoCode(const TokenModel& model, const char* reason)
{
    if (!model.OTPToken.isEmpty())
        qCWarning(lcToken) << "No code for the token" << model.id << "of" << model.Issuer << "-" << reason;
}

const char* reasonOf(OTPGenerator::Error error)
{
    switch (error) {
    case OTPGenerator::Error::invalidTime:
        return "the time lies outside the counter's range";
    case OTPGenerator::Error::invalidPeriod:
        return "its period is below 1 second";
    case OTPGenerator::Error::invalidDigits:
        return "its digit count is not 6, 7 or 8";
    }
    return "the generator refused it";
}

} // namespace

std::optional<QString> CoreOTP::generate(qint64 time)
{
    if (!model)
        return std::nullopt;
    try {
        const QByteArray secret = decodeSecret(model->Secret);
        OTPGenerator::Algorithm algorithm = OTPGenerator::Algorithm::sha1;
        if (model->Algorithm == QLatin1String("HMAC-SHA256"))
            algorithm = OTPGenerator::Algorithm::sha256;
        else if (model->Algorithm == QLatin1String("HMAC-SHA512"))
            algorithm = OTPGenerator::Algorithm::sha512;
        const OTPGenerator generator(secret, algorithm, model->Period, model->Digits);
        return generator.generate(time, *m_clock);
    } catch (Base32::Error) {
        reportNoCode(*model, "its secret is not Base32");
    } catch (OTPGenerator::Error error) {
        reportNoCode(*model, reasonOf(error));
    } catch (const std::exception& failure) {
        reportNoCode(*model, failure.what());
    }
    return std::nullopt;
}

QByteArray CoreOTP::decodeSecret(const QString& secret)
{
    try {
        return Base32::decode(secret);
    } catch (Base32::Error) {
        return Base32::lenientDecode(correctTrailingCharacters(secret));
    }
}

QString CoreOTP::correctTrailingCharacters(const QString& secret)
{
    QByteArray whole;
    try {
        whole = Base32::lenientDecode(secret);
    } catch (Base32::Error) {
        return secret;
    }
    // One character at a time would leave "MZXW6YTBOI=====" of "MZXW6YTBOI======": repaired again, logged and
    // written back at every load. So the padding and blanks at the end go at once, and then the last data character
    // when it adds no byte; a second one always would.
    const auto sameBytes = [&whole](const QString& shorter) {
        try {
            return Base32::lenientDecode(shorter) == whole;
        } catch (Base32::Error) {
            return false;
        }
    };
    QString shortened = secret;
    qsizetype end = secret.size();
    while (end > 0 && (secret.at(end - 1) == u'=' || secret.at(end - 1).isSpace()))
        --end;
    if (end < secret.size() && sameBytes(secret.left(end)))
        shortened = secret.left(end);
    if (!shortened.isEmpty()) {
        const QString shorter = shortened.left(shortened.size() - StringExt::characters(shortened).last().size());
        if (sameBytes(shorter))
            shortened = shorter;
    }
    if (shortened == secret)
        return secret;

    // Only that a repair happened: the secret's bytes never reach a log.
    if (model)
        qCInfo(lcToken) << "Correcting trailing characters found in the secret of" << model->Issuer << model->id;
    else
        qCInfo(lcToken) << "Correcting trailing characters found in a secret";

    if (model) {
        model->Secret = TokenModel::normalizedSecret(shortened);
        if (model->repairWriteBack)
            model->repairWriteBack(*model);
    }
    return shortened;
}
