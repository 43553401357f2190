#pragma once

#include <atomic>

#include "Base/ZEBBasic/Source/ProcessIdent.h"

// The node's log datapoint server: serves the log groups' values as datapoints, timed by one
// process and synchronised by another. The log groups come with the data-logging layer; this
// form takes the start-up's processes and its start of work, and serves no datapoint, so it
// is not added to the node's datapoint servers yet.
class SingletonLogDatapointServer {
public:
    static SingletonLogDatapointServer& instance();

    void start(const ProcessIdent& timingProcess, const ProcessIdent& syncProcess);
    // Its work begins at the end of the data base step, once every server exists.
    void startWork();
    bool isStarted() const { return m_started.load(); }
    bool isWorking() const { return m_working.load(); }
    ProcessIdent timingProcess() const { return m_timing; }
    ProcessIdent syncProcess() const { return m_sync; }
    // Whether it serves datapoints: not before the data-logging layer is built.
    bool isAvailable() const { return false; }

private:
    SingletonLogDatapointServer() = default;
    ProcessIdent m_timing;
    ProcessIdent m_sync;
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_working{false};
};
