#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace zeb::memory {
class IMemory;
}

// One entry of the program's NV-variable table.
struct NvVarTableItem {
    std::int32_t id;
    std::int32_t elementSize;
    std::int32_t count;
};

// The process-wide NV-variable table, filled by the start-up before the layout is fixed.
std::vector<NvVarTableItem>& nvVariableTable();
void addNvVariable(std::int32_t id, std::int32_t elementSize, std::int32_t count);

// Lays out every NV variable of the table in NV-RAM once, tells whether the layout is the one
// the NV-RAM was written with, and reads and writes the variables by id.
class NvVariables {
public:
    // The program's table over the NV-RAM proxy; created on first use.
    static NvVariables& instance();
    // Over any memory and table (tests, tools); the memory is not owned.
    NvVariables(zeb::memory::IMemory* proxy, const std::vector<NvVarTableItem>& table);

    // The layout signature: it covers each entry's id, element size and element count, in
    // table order, so that any change that moves or reshapes an area is noticed.
    static std::uint32_t layoutSignature(const std::vector<NvVarTableItem>& table);

    bool add(std::int32_t id);
    bool check(std::int32_t id, std::int32_t elementSize, std::int32_t count);
    bool read(std::int32_t id, void* destination);
    bool write(std::int32_t id, const void* source);
    bool isLayoutUnchanged() const { return m_layoutUnchanged; }

private:
    int handleOf(std::int32_t id) const;

    std::map<std::int32_t, bool> m_registered;
    std::map<std::int32_t, int> m_areas;
    bool m_layoutUnchanged = false;
    zeb::memory::IMemory* m_proxy;
};
