#pragma once

#include <cstdint>

#include "Base/Base/Source/PerformanceActions.h"
#include "Base/ZEBGeneral/Source/ZEBProcess.h"

class ZEBMail;

// Answers the display's performance requests (command buttons -28 and -4): publishes the
// node's free-memory figures in four items and sends the task list, one TaskInfoMail per
// task, back to the requester. Buttons -29 and -7 do nothing.
class PerfMeasAppProcess : public ZEBProcess, public PerformanceActions {
public:
    static constexpr std::int32_t kPriority = 4;
    static constexpr std::int32_t kStackSize = 10240;
    static constexpr std::int32_t kMailboxLength = 200;
    static constexpr std::int32_t kFreeHandlesItem = -152; // DBI_PERF_FREE_HANDLES
    static constexpr std::int32_t kFreeObjectsItem = -153; // DBI_PERF_FREE_OBJECTS
    static constexpr std::int32_t kFreeTypesItem = -154;   // DBI_PERF_FREE_TYPES

    // -28 on an application node, -65 on the ZEV, -2 on any other kind.
    static std::int32_t processIdFor(std::int32_t moduleKind);

    explicit PerfMeasAppProcess(IDbItemAccess* database = nullptr, IPerformanceSource* source = nullptr);

    // The endless mail loop.
    void run() override;
    // One received mail; mails other than command buttons are dropped.
    void handleMail(ZEBMail& mail);

private:
    void measure(const ProcessIdent& requester);
};
