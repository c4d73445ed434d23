/*
 * Makes the reference TOTP code through liboath. It initialises the library once per process,
 * decodes the Base32 secret to raw bytes and writes a 6-digit code for `moment` and `period` into
 * a local buffer. Any failure gives an empty string, and liboath's decoded key is freed here.
 */
#include "tests/support/OathCode.h"

#include <QByteArray>
#include <cstdlib>
#include <liboath/oath.h>

QString oathCode(const QString& base32, time_t moment, unsigned period)
{
    static const bool ready = oath_init() == OATH_OK;
    if (!ready)
        return QString();
    char* raw = nullptr;
    size_t rawLength = 0;
    const QByteArray text = base32.toLatin1();
    if (oath_base32_decode(text.constData(), size_t(text.size()), &raw, &rawLength) != OATH_OK)
        return QString();
    char code[10] = {};
    const int rc = oath_totp_generate(raw, rawLength, moment, period, OATH_TOTP_DEFAULT_START_TIME, 6, code);
    free(raw);
    return rc == OATH_OK ? QString::fromLatin1(code) : QString();
}
