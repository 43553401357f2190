#include "Base/ZEBGeneral/Source/ZEBDataBaseImage.h"

void ZEBDataBaseImage::put(const DataBaseIdent& ident, const DbValue& value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values[keyOf(ident)] = value;
}

bool ZEBDataBaseImage::get(const DataBaseIdent& ident, DbValue& value) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_values.find(keyOf(ident));
    if (it == m_values.end()) {
        return false;
    }
    value = it->second;
    return true;
}

int ZEBDataBaseImage::count() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_values.size());
}

void ZEBDataBaseImage::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.clear();
}
