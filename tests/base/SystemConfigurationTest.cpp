#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Base/Base/Source/BaseModuleInfo.h"
#include "Base/Base/Source/SystemConfiguration.h"
#include "Base/ZEBBasic/Include/ZEBList.h"
#include "tests/support/AssertReportRecorder.h"

namespace {

std::vector<std::int32_t> items(const ZEBList<std::int32_t>& list) {
    std::vector<std::int32_t> out;
    for (std::int32_t v : list) {
        out.push_back(v);
    }
    return out;
}

std::set<std::uint32_t> g_alive;
std::vector<std::uint32_t> g_asked;
bool aliveQuery(std::uint32_t key) {
    g_asked.push_back(key);
    return g_alive.count(key) != 0;
}
std::uint32_t key(std::int32_t unit, std::uint32_t instance) {
    return static_cast<std::uint32_t>(unit) | (instance << 16);
}

class SystemConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetStartUpForTest();
        g_alive.clear();
        g_asked.clear();
        setUnitAliveQuery(&aliveQuery);
    }
    void TearDown() override {
        setUnitAliveQuery(nullptr);
        resetStartUpForTest();
    }
    zeb::test::AssertReportRecorder m_asserts;
    BaseModuleInfo m_module{BaseModuleInfo::kKindApp, 0};
    SystemConfiguration m_system;
    ZEBList<std::int32_t> m_list;
};

} // namespace

TEST_F(SystemConfigurationTest, DisableBoomKeepsItConfiguredButNotPresent) {
    m_system.applyLine("BOOM_2 1 1");
    m_system.disableBoom(1);
    EXPECT_TRUE(m_system.isBoomConfigured(1));
    EXPECT_FALSE(m_system.isBoomPresent(1));
    m_system.collectBoomModules(m_list);
    EXPECT_EQ(items(m_list), (std::vector<std::int32_t>{0, 1}));
    m_system.collectPresentBooms(m_list);
    EXPECT_EQ(items(m_list), (std::vector<std::int32_t>{0}));
}

TEST_F(SystemConfigurationTest, DisablingTouchesOnlyInstalledUnits) {
    // A display that is not installed stays unconfigured.
    m_system.disableUnit(11, -1, false);
    EXPECT_FALSE(m_system.isDisplayConfigured(1));
    m_system.applyLine("DISP_2 1");
    m_system.disableUnit(11, -1, false);
    EXPECT_TRUE(m_system.isDisplayConfigured(1));
    EXPECT_FALSE(m_system.isDisplayPresent(1));

    SystemConfigurationPart& modules = m_system.part(2);
    m_system.disableUnit(21, 0, false);
    EXPECT_EQ(modules.value(1), 0);
    m_system.applyLine("BOOM1_IO_2 1");
    modules.applyLine("BOOM1_IO_2 1");
    m_system.disableUnit(21, 0, false);
    EXPECT_EQ(modules.value(1), -1);

    // Central type-2 decoders through part record 4; display and panel together.
    m_system.part(4).applyLine("CENTRAL_DECT2_3 1");
    m_system.disableUnit(162, -1, false);
    EXPECT_EQ(m_system.part(4).value(2), -1);
    m_system.applyLine("DISP_1 1");
    m_system.applyLine("OP_1 1");
    m_system.disableDisplay(0);
    EXPECT_EQ(m_system.value(SystemConfiguration::DISP_1), -1);
    EXPECT_EQ(m_system.value(SystemConfiguration::OP_1), -1);
}

TEST_F(SystemConfigurationTest, DisablingAfterCompletionNeedsForce) {
    m_system.applyLine("CCI_1 1");
    setConfigurationComplete();
    const int before = m_asserts.count();
    m_system.disableCci();
    EXPECT_TRUE(m_system.isCciPresent());
    m_system.part(2).applyLine("BOOM1_IO_1 1");
    m_system.part(2).disableUnit(20, 0, false);
    EXPECT_EQ(m_system.part(2).value(0), 1);
    EXPECT_EQ(m_asserts.count() - before, 2);
    m_system.disableCci(true);
    EXPECT_FALSE(m_system.isCciPresent());
    EXPECT_TRUE(m_system.isCciConfigured());
}

TEST_F(SystemConfigurationTest, BadIndexesGiveEmptyAnswers) {
    const int before = m_asserts.count();
    EXPECT_EQ(m_system.collectBoomIoModules(4, m_list), 0);
    EXPECT_TRUE(m_list.isEmpty());
    EXPECT_FALSE(m_system.isBoomConfigured(-1));
    EXPECT_FALSE(m_system.isDisplayPresent(3));
    m_system.disableUnit(20, 5, false);
    m_system.part(2).disableUnit(20, -1, false); // no central table
    EXPECT_EQ(m_asserts.count() - before, 5);
}

TEST_F(SystemConfigurationTest, UnitListsInTheirOrder) {
    EXPECT_EQ(m_system.listAllNodeUnits(m_list), 8);
    EXPECT_EQ(items(m_list), (std::vector<std::int32_t>{0, 1, 2, 3, 10, 11, 12, 7}));

    for (const char* line :
         {"DISP_1 1", "DISP_3 1", "OP_2 1", "OPXL_1 1", "OPXR_3 1", "BOOM_3 1", "CENTRAL_IO_4 1",
          "CENTRAL_RES_1 1", "CENTRAL_MU_1 1", "CENTRAL_MUT2_2 1", "CCI_1 1", "BOOM_2 -1"}) {
        m_system.applyLine(line);
    }
    m_system.part(4).applyLine("CENTRAL_IOT2_1 1");
    m_system.part(4).applyLine("CENTRAL_DECT2_8 1");
    m_system.part(5).applyLine("CENTRAL_DECT3_2 1");
    m_system.collectPresentNodeUnits(m_list);
    EXPECT_EQ(items(m_list), (std::vector<std::int32_t>{10, 12, 0, 2, 7}));
    m_system.collectCentralUnits(m_list);
    EXPECT_EQ(items(m_list),
              (std::vector<std::int32_t>{10, 12, 41, 51, 140, 152, 0, 2, 23, 170, 30, 167, 90, 92, 191, 7}));

    m_system.part(2).applyLine("BOOM3_IO_1 1");
    m_system.part(2).applyLine("BOOM3_DEC_4 1");
    m_system.part(2).applyLine("BOOM3_RES_2 1");
    m_system.part(3).applyLine("BOOM3_IOT2_5 1");
    m_system.part(4).applyLine("BOOM3_DECT2_1 1");
    m_system.part(5).applyLine("BOOM3_DECT3_8 1");
    m_system.part(5).applyLine("BOOM2_DECT3_8 1");
    m_system.collectBoomUnits(2, m_list);
    EXPECT_EQ(items(m_list), (std::vector<std::int32_t>{20, 174, 31, 133, 160, 197}));
}

TEST_F(SystemConfigurationTest, AllConfiguredUnitsAliveAsksInOrder) {
    m_system.setReady();
    for (const char* line : {"CCI_1 1", "OP_1 1", "DISP_2 1", "CENTRAL_IO_1 1"}) {
        m_system.applyLine(line);
    }
    m_system.part(2).applyLine("BOOM1_IO_3 1");
    const std::vector<std::uint32_t> expected = {key(7, 0xFFFF),  key(40, 0xFFFF), key(11, 0xFFFF),
                                                 key(20, 0xFFFF), key(0, 0xFFFF),  key(22, 0)};
    for (std::uint32_t k : expected) {
        g_alive.insert(k);
    }
    EXPECT_TRUE(m_system.allConfiguredUnitsAlive());
    EXPECT_EQ(g_asked, expected);
    // The first silent unit ends the test.
    g_alive.erase(key(11, 0xFFFF));
    g_asked.clear();
    EXPECT_FALSE(m_system.allConfiguredUnitsAlive());
    EXPECT_EQ(g_asked.size(), 3u);
    EXPECT_TRUE(m_system.isHwUnitAlive(7));
    EXPECT_FALSE(m_system.isHwUnitAlive(11));
}
