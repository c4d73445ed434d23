#pragma once

// Each platform's version entry in the key-value store: "<version digits>;<seconds since 1970>".
#include <QString>
#include <QVariant>

class Clock;
class iCloudKVStore;

namespace VersionEntry {

// An entry older than this many seconds is stale; exactly this old is still fresh.
inline constexpr qint64 staleAfter = 17200;

// The short version and the current whole second, every "." removed from the whole text.
QString make(const QString& shortVersion, qint64 nowSeconds);

enum class Verdict {
    noKey,    // absent, not text, or not made of decimal numbers: no information
    stale,    // written too long ago; the reader removes it
    current,  // the version is at least the minimum
    outdated, // the version is below the minimum
};
struct Reading
{
    Verdict verdict = Verdict::noKey;
    qint64 version = 0;
};
Reading read(const QVariant& entry, qint64 nowSeconds, qint64 minVersion);

// Writes this device's entry under `key` and synchronises the store.
void publish(iCloudKVStore& store, const QString& key, const QString& shortVersion, const Clock& clock);
// Reads a peer's entry, removing it when stale.
Reading check(iCloudKVStore& store, const QString& key, qint64 minVersion, const Clock& clock);

} // namespace VersionEntry
