/*
 * Writes and reads the version entries that peers leave in the cloud key-value store. Each entry
 * is judged current, outdated or stale against a minimum version and the current time.
 */
#include "core/cloud/VersionEntry.h"

#include "core/cloud/iCloudKVStore.h"
#include "platform/dispatch/Clock.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace VersionEntry {
namespace {

std::optional<qint64> decimal(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
    bool ok = false;
    // The pattern admits only an optional sign and digits; toLongLong still fails on a value too
    // large for 64 bits, and that gives none.
    const qint64 value = number.match(text).hasMatch() ? text.toLongLong(&ok) : 0;
    return ok ? std::optional(value) : std::nullopt;
}

qint64 wholeSeconds(const Clock& clock)
{
    return static_cast<qint64>(std::floor(clock.now()));
}

} // namespace

QString make(const QString& shortVersion, qint64 nowSeconds)
{
    QString entry = shortVersion + QLatin1Char(';') + QString::number(nowSeconds);
    // "2.1.0" at 5000 becomes "2.1.0;5000" and then "210;5000".
    return entry.remove(QLatin1Char('.'));
}

Reading read(const QVariant& entry, qint64 nowSeconds, qint64 minVersion)
{
    if (entry.typeId() != QMetaType::QString)
        return {};
    const QStringList parts = entry.toString().split(QLatin1Char(';'));
    const auto version = decimal(parts.first());
    if (!version)
        return {};
    if (parts.size() == 2) {
        const auto written = decimal(parts.at(1));
        if (!written)
            return {};
        // At now 30000, an entry written at 12799 is 17201 s old and stale, while one written at
        // 12800 is still fresh. Text without ';' has no age and is never stale.
        if (nowSeconds - *written > staleAfter)
            return {Verdict::stale, *version};
    }
    // Compared as integers: 210 against a minimum of 200 is current.
    return {*version >= minVersion ? Verdict::current : Verdict::outdated, *version};
}

void publish(iCloudKVStore& store, const QString& key, const QString& shortVersion, const Clock& clock)
{
    store.set(make(shortVersion, wholeSeconds(clock)), key);
}

Reading check(iCloudKVStore& store, const QString& key, qint64 minVersion, const Clock& clock)
{
    const Reading reading = read(store.object(key), wholeSeconds(clock), minVersion);
    if (reading.verdict == Verdict::stale)
        store.removeValue(key);
    return reading;
}

} // namespace VersionEntry
