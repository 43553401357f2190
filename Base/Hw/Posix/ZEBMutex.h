#pragma once

#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBBasic/Source/ZEBMutexBase.h"

// The framework's mutex object. The holding thread may lock it again; each lock needs its
// unlock. Mutexes are meant to be created once and kept; one must not be destroyed while
// it is held.
class ZEBMutex : public zeb::ZEBMutexBase {
public:
    ZEBMutex();
    explicit ZEBMutex(const char* name); // the name is not used
    ~ZEBMutex() override;
    ZEBMutex(const ZEBMutex&) = delete;
    ZEBMutex& operator=(const ZEBMutex&) = delete;
    void lock() override;
    bool lockTimeout(int ms) override;
    void unlock() override;

private:
    OSH_MUTEX m_mutex = nullptr;
};
