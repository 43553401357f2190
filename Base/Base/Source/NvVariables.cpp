#include "Base/Base/Source/NvVariables.h"

#include <atomic>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBBasic/Source/memory/IMemory.h"
#include "Base/ZEBGeneral/Source/memory/GlobalNvRam.h"

std::vector<NvVarTableItem>& nvVariableTable() {
    static std::vector<NvVarTableItem> table;
    return table;
}

void addNvVariable(std::int32_t id, std::int32_t elementSize, std::int32_t count) {
    nvVariableTable().push_back({id, elementSize, count});
}

NvVariables& NvVariables::instance() {
    static std::atomic<NvVariables*> s_instance{nullptr};
    return createOnce(s_instance,
                      [] { return new NvVariables(&GlobalNvRam::instance().proxy(), nvVariableTable()); });
}

std::uint32_t NvVariables::layoutSignature(const std::vector<NvVarTableItem>& table) {
    std::uint32_t signature = 0;
    for (const NvVarTableItem& item : table) {
        signature = signature * 31u + static_cast<std::uint32_t>(item.id + item.elementSize + 17);
        signature = signature * 31u + static_cast<std::uint32_t>(item.count);
    }
    return signature;
}

NvVariables::NvVariables(zeb::memory::IMemory* proxy, const std::vector<NvVarTableItem>& table)
    : m_proxy(proxy) {
    if (m_proxy == nullptr) {
        ZEB_ASSERT_FAILED();
        return;
    }
    std::uint32_t stored = 0;
    const int signatureArea = m_proxy->allocate(4, 1, nullptr);
    m_proxy->read(signatureArea, &stored);
    const std::uint32_t computed = layoutSignature(table);
    m_layoutUnchanged = computed == stored;
    for (const NvVarTableItem& item : table) {
        m_areas[item.id] = m_proxy->allocate(item.elementSize, item.count, nullptr);
    }
    if (!m_layoutUnchanged) {
        m_proxy->write(signatureArea, &computed);
    }
}

int NvVariables::handleOf(std::int32_t id) const {
    auto it = m_areas.find(id);
    return it == m_areas.end() ? -1 : it->second;
}

bool NvVariables::add(std::int32_t id) {
    if (!m_registered.emplace(id, true).second) {
        ZEB_ASSERT_VALUE(id);
        return false;
    }
    return true;
}

bool NvVariables::check(std::int32_t id, std::int32_t elementSize, std::int32_t count) {
    if (m_proxy == nullptr) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    const int handle = handleOf(id);
    return handle >= 0 && m_proxy->hasShape(handle, elementSize, count);
}

bool NvVariables::read(std::int32_t id, void* destination) {
    if (m_proxy == nullptr) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    const int handle = handleOf(id);
    return handle >= 0 && m_proxy->read(handle, destination);
}

bool NvVariables::write(std::int32_t id, const void* source) {
    if (m_proxy == nullptr) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    const int handle = handleOf(id);
    return handle >= 0 && m_proxy->write(handle, source);
}
