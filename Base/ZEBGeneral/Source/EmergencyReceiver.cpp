#include "Base/ZEBGeneral/Source/EmergencyReceiver.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<EmergencyReceiver*> g_nodeReceiver{nullptr};
}

void EmergencyReceiver::subscribe(std::int32_t hwUnit) {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (std::find(m_units.begin(), m_units.end(), hwUnit) == m_units.end()) {
        m_units.push_back(hwUnit);
    }
}

std::vector<std::int32_t> EmergencyReceiver::subscribedUnits() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_units;
}

EmergencyReceiver* EmergencyReceiver::nodeReceiver() {
    return g_nodeReceiver.load();
}

void EmergencyReceiver::setNodeReceiver(EmergencyReceiver* receiver) {
    g_nodeReceiver.store(receiver);
}
