#pragma once

#include <cstdint>

#include "Base/ZEBGeneral/Source/Exception/IExceptionHandler.h"

namespace zeb::exception {

// The node's run state belongs to the node start-up, which sits above this library; it
// installs the function that stores it. Without one the run state is not touched.
using RunStateSetter = void (*)(std::int32_t state);
void setRunStateSetter(RunStateSetter setter);

// The run state of a node on which a framework thread has died.
inline constexpr std::int32_t kDeadThreadRunState = 12;
// Rounds in which the dead-thread mail is offered again to subscribers whose mailbox was
// full, 100 ms apart; a stuck subscriber must not keep the dying thread from finishing.
inline constexpr int kDeadThreadMailRetryRounds = 10;

// The handler of a protected process or task that was given none. The thread counts as
// dead: crash marker, outputs disabled through the safety process, DeadThreadEvent on the
// system registry, run state 12, DeadThreadMail to its subscribers, then three assertion
// records naming the error, the thread and its ident.
class DefaultExceptionHandler : public IExceptionHandler {
public:
    void handleException(const ThreadInfo& threadInfo, const std::exception& exception) override;
    void handleUnknownException(const ThreadInfo& threadInfo) override;

private:
    void deadThread(const ThreadInfo& threadInfo);
    void reportThread(const ThreadInfo& threadInfo);
};

} // namespace zeb::exception
