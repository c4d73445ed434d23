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

std::optional<QString> CoreOTP::generate()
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
        return generator.generate(-1, *m_clock);
    } catch (Base32::Error) {
    } catch (OTPGenerator::Error) {
    } catch (const std::exception&) {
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
    if (secret.isEmpty())
        return secret;
    const QList<QStringView> characters = StringExt::characters(secret);
    const QString shortened = secret.left(secret.size() - characters.last().size());
    try {
        if (Base32::lenientDecode(shortened) != whole)
            return secret;
    } catch (Base32::Error) {
        return secret;
    }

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
