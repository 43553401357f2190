#include "Base/ZEBGeneral/Source/job/SystemJobIdGenerator.h"

#include "Base/ZEBBasic/Source/Singleton.h"

namespace zeb::job {

namespace {
std::atomic<SystemJobIdGenerator*> s_pInstance{nullptr};
}

SystemJobIdGenerator& SystemJobIdGenerator::instance() {
    return createOnce(s_pInstance, [] { return new SystemJobIdGenerator(); });
}

} // namespace zeb::job
