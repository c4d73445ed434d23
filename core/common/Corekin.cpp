/*
 * Keeps the process-wide Corekin, stores the facts the application hands over, renders values as
 * JSON text and finds the library's embedded resources. resource() builds its paths on bundle(),
 * which registers the resources the first time it is called.
 */
#include "core/common/Corekin.h"

#include "core/common/JsonText.h"

#include <QDir>
#include <QFile>

// Resources of a static library are only linked in when something names them.
static void initCoreResources()
{
    Q_INIT_RESOURCE(corekin);
}

Corekin& Corekin::shared()
{
    // A function-local static: built on the first call and returned on every later one.
    static Corekin root;
    return root;
}

void Corekin::configure(const QString& uuid, const QString& name, bool cloud)
{
    appUUID = uuid;
    deviceName = name;
    iCloudEnabled = cloud;
}

std::optional<QString> Corekin::jsonString(const QVariant& from, bool sortedKeys) const
{
    const auto json = JsonText::write(from, sortedKeys ? JsonText::Style::compactSorted : JsonText::Style::pretty);
    if (!json)
        return std::nullopt;
    return QString::fromUtf8(*json);
}

QString Corekin::bundle()
{
    // The lambda runs only once, so the folder check and the qFatal stop happen at most once;
    // later calls return the cached path.
    static const QString path = [] {
        initCoreResources();
        const QString root = QStringLiteral(":/Corekin_Corekin/");
        if (!QDir(root).exists())
            qFatal("unable to find bundle named Corekin_Corekin");
        return root;
    }();
    return path;
}

std::optional<QByteArray> Corekin::resource(const QString& name)
{
    QFile file(bundle() + name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}
