#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace zeb::devlog {

// Makes the node's developer logs: local log processes, or the developer-log service when
// the node is on the network. The logs' tables come with the log layer; until then the
// factory keeps the row limits the start-up asks for, and entries stay in the developer-log
// ring buffer of the runtime library.
class DeveloperLogProcessFactory {
public:
    enum class Form { None, Processes, Service };

    static DeveloperLogProcessFactory& instance();

    // One log per element, each with that many rows.
    void createDeveloperLogProcess(const std::vector<std::int32_t>& rowLimits);
    void createDeveloperLogProcess(std::int32_t count, std::int32_t limit);
    // Once: a second service is an assertion ("Developer log service already created").
    void createDeveloperLogService(const std::vector<std::int32_t>& rowLimits);
    void createDeveloperLogService(std::int32_t count, std::int32_t limit);

    Form form() const;
    std::vector<std::int32_t> rowLimits() const;
    // Whether entries reach a log file: not before the log layer is built.
    bool isAvailable() const { return false; }

    void resetForTest();

private:
    DeveloperLogProcessFactory() = default;
    mutable std::mutex m_mutex;
    Form m_form = Form::None;
    bool m_serviceCreated = false;
    std::vector<std::int32_t> m_rowLimits;
};

} // namespace zeb::devlog
