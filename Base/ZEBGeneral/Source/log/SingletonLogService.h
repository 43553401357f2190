#pragma once

#include <atomic>
#include <cstdint>

#include "Base/ZEBBasic/Source/ProcessIdent.h"

// The node's log service, run by one process. Its log groups and writers come with the
// data-logging layer; this form takes the start-up's process and writes no log.
class SingletonLogService {
public:
    static SingletonLogService& instance();

    void start(const ProcessIdent& serviceProcess);
    bool isStarted() const { return m_started.load(); }
    ProcessIdent serviceProcess() const { return m_process; }
    bool isAvailable() const { return false; }

private:
    SingletonLogService() = default;
    ProcessIdent m_process;
    std::atomic<bool> m_started{false};
};

// The items of the system log group: the group's own item and its file's item.
void setSystemLogGroupItems(std::int32_t groupItem, std::int32_t fileItem);
std::int32_t systemLogGroupItem();
std::int32_t systemLogFileItem();
