#include "Base/Base/Source/PerformanceActions.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <vector>

#include "Base/Base/Source/DbItemAccess.h"
#include "Base/Hw/Posix/OsShell.h"

namespace {
class OsShellSource : public IPerformanceSource {
public:
    std::uint64_t availablePhysicalBytes() override {
        OSH_MemoryStatus status{};
        oshMemoryStatus(status);
        return status.availablePhysical;
    }
    std::string taskListText(int capacity) override {
        std::vector<char> buffer(static_cast<std::size_t>(capacity), '\0');
        oshTaskStatisticsText(buffer.data(), capacity);
        buffer.back() = '\0';
        return std::string(buffer.data());
    }
    void resourceCounts(int& first, int& second, int& third) override {
        oshStackLimits(first, second, third);
    }
};
} // namespace

IPerformanceSource& osShellPerformanceSource() {
    static OsShellSource source;
    return source;
}

PerformanceActions::PerformanceActions(IDbItemAccess* database, IPerformanceSource* source)
    : m_database(database), m_source(source != nullptr ? source : &osShellPerformanceSource()) {}

IDbItemAccess* PerformanceActions::database() const {
    return m_database != nullptr ? m_database : installedDbItemAccess();
}

std::int32_t PerformanceActions::clampToItem(std::uint64_t value) {
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(value > kMax ? kMax : value);
}

void PerformanceActions::writeFreeHeapMemory() {
    if (IDbItemAccess* db = database(); db != nullptr) {
        db->setLong(DataBaseIdent(kFreeHeapMemoryItem, DataBaseIdent::kOwnUnit, 0),
                    clampToItem(availableMemory()));
    }
}

void PerformanceActions::readTaskList() {
    m_taskList = source().taskListText(kTaskListCapacity);
    if (m_taskList.size() >= static_cast<std::size_t>(kTaskListCapacity)) {
        m_taskList.resize(static_cast<std::size_t>(kTaskListCapacity) - 1);
    }
    m_position = 0;
    m_headerSkipped = false;
}

bool PerformanceActions::nextTask(TaskInfoItem& item) {
    auto nextLine = [this](std::string& line) {
        if (m_position >= m_taskList.size()) {
            return false;
        }
        std::size_t end = m_taskList.find('\n', m_position);
        if (end == std::string::npos) {
            end = m_taskList.size();
        }
        line = m_taskList.substr(m_position, end - m_position);
        m_position = end + 1;
        return true;
    };
    std::string line;
    if (!m_headerSkipped) {
        m_headerSkipped = true;
        if (!nextLine(line) || !nextLine(line)) {
            return false;
        }
    }
    if (!nextLine(line)) {
        return false;
    }
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    if (words.size() != 4 && words.size() != 5) {
        return false;
    }
    std::string name = words.size() == 5 ? words[0] + " " + words[1] : words[0];
    if (name.size() > static_cast<std::size_t>(kNameLength)) {
        name.resize(static_cast<std::size_t>(kNameLength));
    }
    const std::size_t n = words.size();
    item.name = name.c_str();
    item.maxStack = static_cast<std::int32_t>(std::strtol(words[n - 3].c_str(), nullptr, 10));
    item.taskSwitches = static_cast<std::int32_t>(std::strtol(words[n - 2].c_str(), nullptr, 10));
    item.cpuShare = static_cast<std::int16_t>(std::lround(std::strtod(words[n - 1].c_str(), nullptr) * 10.0));
    return true;
}

std::uint64_t PerformanceActions::availableMemory(bool) {
    return source().availablePhysicalBytes();
}
