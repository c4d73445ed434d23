/*
 * Pure rules over EmptyTokenModel: picker labels, which buttons are enabled, reasons in words why
 * a form cannot be saved, and the key mapping. A secret is checked in three steps: empty, then
 * alphabet, then strict Base32 decoding. Trailing "=" padding gets its own message. The field
 * notes stay silent while their field is empty.
 */
#include "app/tokens/TokenFormRules.h"

#include "core/common/StringExt.h"
#include "core/token/Base32.h"
#include "core/token/EmptyTokenModel.h"

#include <QCoreApplication>

namespace TokenFormRules {

namespace {
QString tr(const char* text)
{
    return QCoreApplication::translate("TokenFormRules", text);
}

std::optional<QString> secretProblem(const QString& secret)
{
    if (secret.isEmpty())
        return tr("The secret is empty.");
    if (!StringExt::matchesBase32Alphabet(secret)) {
        // Many sites print the secret with Base32's "=" padding; the form takes it without.
        qsizetype end = secret.size();
        while (end > 0 && secret.at(end - 1) == u'=')
            --end;
        if (end > 0 && end < secret.size() && StringExt::matchesBase32Alphabet(secret.left(end)))
            return tr("Leave out the \"=\" at the end: the secret may hold only the letters A to Z and the digits 2 "
                      "to 7.");
        return tr("The secret may hold only the letters A to Z and the digits 2 to 7.");
    }
    // A secret can pass the alphabet test and still fail here on its length alone.
    if (!Base32::decodesStrictly(secret))
        return tr("The secret is not valid Base32: its length does not fit a whole number of bytes.");
    return std::nullopt;
}

QString issuerTooShort()
{
    return tr("The issuer needs at least 3 characters.");
}

QString usernameTooShort()
{
    return tr("The username needs at least 3 characters.");
}

std::optional<QString> nameNote(const QString& name, const QString& note)
{
    // An empty name gives no note, so a fresh form opens without warnings.
    if (name.isEmpty() || EmptyTokenModel::isAcceptableName(name))
        return std::nullopt;
    return note;
}
} // namespace

QString optionText(tokenPeriods period)
{
    return QString::number(rawValue(period));
}

QString optionText(tokenDigits digits)
{
    return QString::number(rawValue(digits));
}

QString optionText(tokenAlgorithms algorithm)
{
    // A raw value such as "HMAC-SHA256" would show as "SHA256"; values without the prefix are
    // shown as they are.
    return rawValue(algorithm).remove(QStringLiteral("HMAC-"));
}

QString cleanedSecret(const QString& typed)
{
    return StringExt::removingWhitespace(typed).toUpper();
}

bool clearEnabled(const EmptyTokenModel& form)
{
    return form.hasChanges();
}

bool addEnabled(const EmptyTokenModel& form)
{
    return form.isSecretValid();
}

std::optional<QString> whyNotValid(const EmptyTokenModel& form)
{
    // Once the model reports the secret valid, no reason is returned. Otherwise the first failing
    // check is named, in this order: issuer, then username, then secret.
    if (form.isSecretValid())
        return std::nullopt;
    if (!EmptyTokenModel::isAcceptableName(form.Issuer()))
        return issuerTooShort();
    if (!EmptyTokenModel::isAcceptableName(form.Username()))
        return usernameTooShort();
    return secretProblem(form.Secret());
}

std::optional<QString> secretNote(const EmptyTokenModel& form)
{
    if (form.Secret().isEmpty())
        return std::nullopt;
    return secretProblem(form.Secret());
}

std::optional<QString> issuerNote(const EmptyTokenModel& form)
{
    return nameNote(form.Issuer(), issuerTooShort());
}

std::optional<QString> usernameNote(const EmptyTokenModel& form)
{
    return nameNote(form.Username(), usernameTooShort());
}

bool resetEnabled(const EmptyTokenModel& form, const QString& loadedHash, bool stored)
{
    // Reset is offered only while the list still holds the token and the content hash differs from
    // the one taken at load.
    return stored && form.contentHash() != loadedHash;
}

bool canUpdate(const EmptyTokenModel& form, const QString& loadedHash, bool stored)
{
    // The add form's rule: a name of blanks would be stored empty.
    return EmptyTokenModel::isAcceptableName(form.Issuer()) && EmptyTokenModel::isAcceptableName(form.Username()) &&
           form.contentHash() != loadedHash && form.originalModel() != nullptr && stored;
}

FormKey formKey(Keycode key, bool command)
{
    // The Ctrl+arrow test comes first; an arrow key without Ctrl falls through and ends as none.
    if (command && (key == Keycode::upArrow || key == Keycode::downArrow))
        return FormKey::toggleAdvanced;
    // The keypad's Enter is left alone, as in the list's neighbours.
    if (key == Keycode::returnKey)
        return FormKey::submit;
    if (key == Keycode::escape)
        return FormKey::escape;
    return FormKey::none;
}

} // namespace TokenFormRules
