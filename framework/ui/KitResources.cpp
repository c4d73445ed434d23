#include "framework/ui/KitResources.h"

#include <QtGlobal>
#include <mutex>

void ensureKitResources()
{
    static std::once_flag once;
    // The resources live in a static library, so nothing would pull them in without this reference.
    std::call_once(once, [] { Q_INIT_RESOURCE(kit); });
}
