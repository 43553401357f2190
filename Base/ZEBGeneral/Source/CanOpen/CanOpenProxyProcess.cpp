#include "Base/ZEBGeneral/Source/CanOpen/CanOpenProxyProcess.h"

#include <atomic>

#include "Base/ZEBBasic/Source/Singleton.h"

namespace zeb::can_open {

CanOpenProxyProcess& CanOpenProxyProcess::instance() {
    static std::atomic<CanOpenProxyProcess*> s_instance{nullptr};
    return createOnce(s_instance, [] { return new CanOpenProxyProcess(); });
}

} // namespace zeb::can_open
