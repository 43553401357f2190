#pragma once

namespace zeb {
class ZEBMutexBase;
}

namespace zeb::thread {

// Locking policy on the process-wide singleton lock, for small state that many threads
// touch (timer counters and flags). Until the node start-up installs the singleton mutex
// the singleton lock does nothing, so a process-wide fallback mutex stands in for it then;
// each guard unlocks exactly the mutex it locked. Both mutexes may be taken again by the
// thread that holds them.
class SingletonMutexLocking {
public:
    class Guard {
    public:
        Guard();
        ~Guard();
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        // The installed singleton mutex, or none when the fallback is held.
        zeb::ZEBMutexBase* m_held;
    };
};

} // namespace zeb::thread
