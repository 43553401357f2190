#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace zeb::can_open {

// One transfer the SDO client runs when its request item is written.
struct CanOpenClientEntry {
    std::int32_t connectionType = 0;
    std::uint16_t objectIndex = 0;
    std::uint8_t subIndex = 0;
    std::int32_t serverModuleItem = -1;
    std::int32_t side = 0; // 0 central net, 1 local net
    std::int32_t requestItem = -1;
    std::int32_t replyItem = -1;
    std::string name;
    bool firstOption = false;
    bool secondOption = false;
};

// The database items that start SDO client transfers, in registration order. The client
// process that runs them comes with the CANopen layer; until then the entries are kept.
class CanOpenClientDictionary {
public:
    void add(const CanOpenClientEntry& entry);
    std::vector<CanOpenClientEntry> entries() const;
    void clear();
    // The entry whose request item is the id; none when no entry has it.
    bool findByRequest(std::int32_t requestItem, CanOpenClientEntry& out) const;

private:
    mutable std::mutex m_mutex;
    std::vector<CanOpenClientEntry> m_entries;
};

} // namespace zeb::can_open
