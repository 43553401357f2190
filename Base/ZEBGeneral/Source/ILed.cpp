#include "Base/ZEBGeneral/Source/ILed.h"

#include <atomic>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/thread/Led.h"

namespace {
std::atomic<zeb::thread::Led*> s_pLed{nullptr};
}

void createLed() {
    SingletonLock lock;
    if (s_pLed.load() != nullptr) {
        ZEB_ASSERT_FAILED();
        return;
    }
    s_pLed.store(new zeb::thread::Led(false));
}

void notifyLed() {
    zeb::thread::Led* pLed = s_pLed.load();
    if (pLed == nullptr) {
        ZEB_ASSERT_FAILED();
        return;
    }
    pLed->command(1);
}

zeb::thread::Led* statusLed() {
    return s_pLed.load();
}
