#include "Base/ZEBGeneral/Source/XMLCheckSumProxy.h"

#include <atomic>

#include "Base/ZEBBasic/Source/Singleton.h"

XMLCheckSumRemote& XMLCheckSumRemote::instance() {
    static std::atomic<XMLCheckSumRemote*> s_instance{nullptr};
    return createOnce(s_instance, [] { return new XMLCheckSumRemote(); });
}

XMLCheckSumProxy& XMLCheckSumProxy::instance() {
    static std::atomic<XMLCheckSumProxy*> s_instance{nullptr};
    return createOnce(s_instance, [] { return new XMLCheckSumProxy(); });
}
