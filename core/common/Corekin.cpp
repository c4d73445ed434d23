#include "core/common/Corekin.h"

Corekin& Corekin::shared()
{
    static Corekin root;
    return root;
}

void Corekin::configure(const QString& uuid, const QString& name, bool cloud)
{
    appUUID = uuid;
    deviceName = name;
    iCloudEnabled = cloud;
}
