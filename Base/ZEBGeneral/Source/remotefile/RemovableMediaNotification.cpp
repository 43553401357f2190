#include "Base/ZEBGeneral/Source/remotefile/RemovableMediaNotification.h"

#include <atomic>

#include "Base/ZEBBasic/Source/Singleton.h"

RemovableMediaNotification& RemovableMediaNotification::instance() {
    static std::atomic<RemovableMediaNotification*> s_instance{nullptr};
    return createOnce(s_instance, [] { return new RemovableMediaNotification(); });
}
