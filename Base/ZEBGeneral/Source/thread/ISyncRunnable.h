#pragma once

namespace zeb::thread {

// Work that follows the node's synchronisation cycle: init entry, repeated init execute,
// run entry, then run execute and post-run execute alternately.
class ISyncRunnable {
public:
    virtual void initEntry() = 0;
    virtual void initExecute() = 0;
    virtual void runEntry() = 0;
    virtual void runExecute() = 0;
    virtual void postRunExecute() = 0;
    virtual ~ISyncRunnable() = default;
};

} // namespace zeb::thread
