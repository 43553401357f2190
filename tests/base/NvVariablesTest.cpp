#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Base/Base/Source/EventLogProcessFactory.h"
#include "Base/Base/Source/NvVariables.h"
#include "Base/ZEBBasic/Source/memory/IMemory.h"
#include "tests/support/AssertReportRecorder.h"

namespace {

// NV-RAM that survives "restarts": areas are laid out one after the other in allocation
// order over the same bytes, as the real NV-RAM lays them out.
class PersistentMemory : public zeb::memory::IMemory {
public:
    explicit PersistentMemory(std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}
    bool read(int handle, void* buffer) override {
        const Area& a = m_areas.at(static_cast<std::size_t>(handle));
        std::memcpy(buffer, m_bytes.data() + a.offset, a.size);
        return true;
    }
    bool write(int handle, const void* data) override {
        const Area& a = m_areas.at(static_cast<std::size_t>(handle));
        std::memcpy(m_bytes.data() + a.offset, data, a.size);
        return true;
    }
    bool equals(int, const void*) override { return false; }
    bool equalsElement(int, const void*, int) override { return false; }
    int allocate(int elementSize, int count, const void*) override {
        m_areas.push_back({m_cursor, static_cast<std::size_t>(elementSize) * static_cast<std::size_t>(count),
                           elementSize, count});
        m_cursor += m_areas.back().size;
        return static_cast<int>(m_areas.size()) - 1;
    }
    bool hasShape(int handle, int elementSize, int count) override {
        const Area& a = m_areas.at(static_cast<std::size_t>(handle));
        return a.elementSize == elementSize && a.count == count;
    }
    int sizeOf(int handle) override {
        return static_cast<int>(m_areas.at(static_cast<std::size_t>(handle)).size);
    }
    int elementSize(int handle) override { return m_areas.at(static_cast<std::size_t>(handle)).elementSize; }
    bool readElement(int, void*, int) override { return false; }
    bool writeElement(int, const void*, int) override { return false; }
    bool clear() override { return false; }
    bool isElementZero(int, int) override { return false; }
    bool isZero(int) override { return false; }

private:
    struct Area {
        std::size_t offset;
        std::size_t size;
        int elementSize;
        int count;
    };
    std::vector<std::uint8_t>& m_bytes;
    std::vector<Area> m_areas;
    std::size_t m_cursor = 0;
};

// What a typed NV variable does when it binds itself: check, register, and start from its
// default when the layout changed.
std::int32_t bind(NvVariables& vars, std::int32_t id, std::int32_t fallback) {
    EXPECT_TRUE(vars.check(id, 4, 1));
    std::int32_t value = 0;
    if (vars.add(id) && !vars.isLayoutUnchanged()) {
        vars.write(id, &fallback);
    }
    vars.read(id, &value);
    return value;
}

} // namespace

TEST(NvVariablesTest, ValuesSurviveARestartWithTheSameTable) {
    std::vector<std::uint8_t> nv(4096, 0);
    const std::vector<NvVarTableItem> table{{-5, 4, 1}, {-6, 4, 1}};
    {
        PersistentMemory memory(nv);
        NvVariables vars(&memory, table);
        EXPECT_FALSE(vars.isLayoutUnchanged());
        EXPECT_EQ(bind(vars, -6, 0), 0);
        const std::int32_t value = 4711;
        vars.write(-6, &value);
    }
    PersistentMemory memory(nv);
    NvVariables vars(&memory, table);
    EXPECT_TRUE(vars.isLayoutUnchanged());
    EXPECT_EQ(bind(vars, -6, 0), 4711);
}

// A change of an element count moves every later area. The layout must count as changed, or
// the later variables would be read at their old offsets.
TEST(NvVariablesTest, AChangedElementCountResetsTheVariables) {
    std::vector<std::uint8_t> nv(4096, 0);
    {
        PersistentMemory memory(nv);
        NvVariables vars(&memory, {{-3, 80, 269}, {-6, 4, 1}});
        bind(vars, -6, 0);
        const std::int32_t value = 4711;
        vars.write(-6, &value);
    }
    PersistentMemory memory(nv);
    NvVariables vars(&memory, {{-3, 80, 270}, {-6, 4, 1}});
    EXPECT_FALSE(vars.isLayoutUnchanged());
    EXPECT_EQ(bind(vars, -6, 99), 99);
}

TEST(NvVariablesTest, SignatureCoversIdSizeCountAndOrder) {
    const std::vector<NvVarTableItem> base{{-3, 80, 269}, {-5, 1000, 1}};
    const std::uint32_t signature = NvVariables::layoutSignature(base);
    const std::vector<std::vector<NvVarTableItem>> changed{
        {{-3, 80, 268}, {-5, 1000, 1}},
        {{-3, 81, 269}, {-5, 1000, 1}},
        {{-4, 80, 269}, {-5, 1000, 1}},
        {{-5, 1000, 1}, {-3, 80, 269}},
        {{-3, 80, 269}, {-5, 1000, 1}, {-6, 4, 1}},
    };
    for (std::size_t i = 0; i < changed.size(); ++i) {
        EXPECT_NE(NvVariables::layoutSignature(changed[i]), signature) << i;
    }
    EXPECT_EQ(NvVariables::layoutSignature(base), signature);
}

TEST(NvVariablesTest, MisuseIsReported) {
    zeb::test::AssertReportRecorder asserts;
    std::vector<std::uint8_t> nv(4096, 0);
    PersistentMemory memory(nv);
    NvVariables vars(&memory, {{-5, 4, 1}});
    EXPECT_TRUE(vars.add(-5));
    EXPECT_FALSE(vars.add(-5));
    EXPECT_EQ(asserts.count(), 1);
    EXPECT_FALSE(vars.check(-5, 4, 2));

    NvVariables none(nullptr, {});
    std::int32_t value = 0;
    EXPECT_FALSE(none.read(-5, &value));
    EXPECT_FALSE(none.write(-5, &value));
    EXPECT_FALSE(none.check(-5, 4, 1));
}

TEST(NvVariablesTest, EventLogEntersItsVariableAtTheEnd) {
    nvVariableTable().clear();
    addNvVariable(-4, 4, 1);
    EventLogProcessFactory::instance().registerNvVariable();
    ASSERT_EQ(nvVariableTable().size(), 2u);
    EXPECT_EQ(nvVariableTable().back().id, -3);
    EXPECT_EQ(nvVariableTable().back().elementSize, 80);
    EXPECT_EQ(nvVariableTable().back().count, 269);
    nvVariableTable().clear();
}
