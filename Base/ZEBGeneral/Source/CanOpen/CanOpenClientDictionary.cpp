#include "Base/ZEBGeneral/Source/CanOpen/CanOpenClientDictionary.h"

namespace zeb::can_open {

void CanOpenClientDictionary::add(const CanOpenClientEntry& entry) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_entries.push_back(entry);
}

std::vector<CanOpenClientEntry> CanOpenClientDictionary::entries() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_entries;
}

void CanOpenClientDictionary::clear() {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_entries.clear();
}

bool CanOpenClientDictionary::findByRequest(std::int32_t requestItem, CanOpenClientEntry& out) const {
    std::lock_guard<std::mutex> guard(m_mutex);
    for (const CanOpenClientEntry& entry : m_entries) {
        if (entry.requestItem == requestItem) {
            out = entry;
            return true;
        }
    }
    return false;
}

} // namespace zeb::can_open
