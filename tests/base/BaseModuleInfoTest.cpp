#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "Base/Base/Source/BaseModuleInfo.h"
#include "Base/ZEBBasic/Include/ZEBList.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"

namespace {

std::vector<std::int32_t> toVector(const ZEBList<std::int32_t>& list) {
    std::vector<std::int32_t> out;
    for (std::int32_t value : list) {
        out.push_back(value);
    }
    return out;
}

struct AssertCounter {
    std::int32_t before = AssertHandler::instance().count();
    std::int32_t added() const { return AssertHandler::instance().count() - before; }
};

} // namespace

TEST(BaseModuleInfo, CommandLineGivesIdentityAndNets) {
    const char* cannet3[] = {"prog", "1", "-cannet", "3"};
    const char* cannet2[] = {"prog", "256", "-cannet", "2"};
    const char* cannetBad[] = {"prog", "0", "-cannet", "9"};
    const struct {
        std::int32_t kind;
        std::int32_t module;
        int argc;
        const char* const* argv;
        std::int32_t unit, instance, variant;
        const char *nodeName, *title, *central, *local;
    } cases[] = {
        {0, 2, 0, nullptr, 2, 2, 0, "BO_3", "BOOM 3", "MAIN/0", "BOOM/2"},
        {1, 1, 4, cannet3, 11, 1, 3, "DI_2", "DISP 2", "MAIN_2/0", "net_2/2"},
        {0, 256, 4, cannet2, 0, 0, 1, "BO_1", "BOOM 1", "REM/0", "RBOOM/0"},
        {0, 0, 4, cannetBad, 0, 0, 0, "BO_1", "BOOM 1", "MAIN/0", "BOOM/0"},
        {6, 3, 0, nullptr, 7, 0, 0, "CC_I", "ZEV", "MAIN/0", "ZEV/0"},
        {7, 0, 0, nullptr, 120, 0, 0, "UNKN", "UNKNOWN", "MAIN/0", "UNKNOWN"},
    };
    for (const auto& c : cases) {
        BaseModuleInfo info(c.kind, c.module, c.argc, c.argv);
        SCOPED_TRACE(c.nodeName);
        EXPECT_EQ(&zeb::GlobalModuleInfo::instance().moduleInfo(), &info);
        EXPECT_EQ(ownHwUnitNo(), c.unit);
        EXPECT_EQ(ownModuleKind(), c.kind);
        EXPECT_EQ(ownModuleInstance(), c.instance);
        EXPECT_EQ(info.netVariant(), c.variant);
        EXPECT_STREQ(ownNodeName(), c.nodeName);
        EXPECT_STREQ(ownTitle(), c.title);
        EXPECT_STREQ(centralNetName(), c.central);
        EXPECT_STREQ(ownLocalNetName(), c.local);
    }
    // Uninstalled when it ends: the default answers again.
    EXPECT_EQ(ownHwUnitNo(), -1);
}

TEST(BaseModuleInfo, InstanceBitsFourToSevenStartAsTheFirstNode) {
    AssertCounter asserts;
    BaseModuleInfo info(BaseModuleInfo::kKindApp, 5);
    EXPECT_EQ(info.ownModuleNumber(), 0);
    EXPECT_EQ(info.nodeNumber(), 0);
    EXPECT_EQ(asserts.added(), 1);
}

TEST(BaseModuleInfo, SecondModuleInformationIsNotInstalled) {
    BaseModuleInfo first(BaseModuleInfo::kKindApp, 1);
    AssertCounter asserts;
    BaseModuleInfo second(BaseModuleInfo::kKindDisp, 2);
    EXPECT_GE(asserts.added(), 1);
    EXPECT_FALSE(second.isInstalled());
    EXPECT_EQ(ownHwUnitNo(), 1);
}

TEST(BaseModuleInfo, UnitTableNamesKindsAndInstances) {
    BaseModuleInfo info(BaseModuleInfo::kKindApp, 0);
    const struct {
        std::int32_t unit;
        const char* shortName;
        std::int32_t kind, instance;
    } rows[] = {
        {0, "App1", 0, 0},       {3, "App4", 0, 3},        {4, "UNKN", -1, -1},     {7, "Cci", 6, 0},
        {12, "Disp3", 1, 2},     {13, "UNKN", 1, 3},       {21, "Io2", 2, 1},       {33, "Res4", 3, 3},
        {41, "Op2L", 4, 1},      {53, "Op4R", 5, 3},       {66, "CustVHP7", 14, 6}, {77, "CustHP8", 15, 7},
        {89, "CustNP10", 17, 1}, {90, "Mu1", 13, 0},       {92, "Mu2_2", 22, 1},    {95, "CustNP16", 17, 7},
        {107, "CustLP8", 18, 7}, {117, "CustVLP8", 19, 7}, {120, "UNKN", 7, 0},     {131, "Dec2", 8, 1},
        {143, "Op4XL", 9, 3},    {150, "Op1XR", 10, 0},    {160, "Dec2_1", 11, 0},  {177, "Io2_8", 12, 7},
        {181, "Ou2", 23, 0},     {182, "Ou3", 24, 0},      {197, "Dec3_8", 21, 7},  {198, "UNKN", -1, -1},
    };
    for (const auto& r : rows) {
        EXPECT_STREQ(hwUnitName(r.unit), r.shortName) << r.unit;
        EXPECT_EQ(moduleKindOf(r.unit), r.kind) << r.unit;
        EXPECT_EQ(moduleInstanceOf(r.unit), r.instance) << r.unit;
    }
    // The second name table differs only for the type-2/3 decoders and type-2 I/O modules.
    EXPECT_EQ(hwUnitOfName("DecT2_1"), 160);
    EXPECT_EQ(hwUnitOfName("Dec2_1"), -1);
    EXPECT_EQ(hwUnitOfName("IoT2_8"), 177);
    EXPECT_EQ(hwUnitOfName("DecT3_2"), 191);
    EXPECT_EQ(hwUnitOfName("Op1XR"), 150);
    EXPECT_EQ(hwUnitOfName("UNKN"), -1);

    EXPECT_STREQ(kindName(14), "Custom");
    EXPECT_STREQ(kindName(24), "Ou");
    EXPECT_STREQ(kindName(25), "UNKN");
    EXPECT_EQ(hwUnitOfNodeName("DI_3"), 12);
    EXPECT_EQ(hwUnitOfNodeName("CC_I"), 7);
    EXPECT_EQ(hwUnitOfNodeName("BO_4"), 3);
    EXPECT_EQ(hwUnitOfNodeName("bo_4"), -1);
    EXPECT_STREQ(nodeName(4), "UNKN");
}

TEST(BaseModuleInfo, HwUnitOfKindAndInstance) {
    BaseModuleInfo info(BaseModuleInfo::kKindDisp, 0);
    EXPECT_EQ(hwUnitOf(6, 3), 7);
    EXPECT_EQ(hwUnitOf(1, 3), 13);
    EXPECT_EQ(hwUnitOf(12, 2), 172);
    AssertCounter asserts;
    EXPECT_EQ(hwUnitOf(2, 4), -1);
    EXPECT_EQ(asserts.added(), 2);
}

TEST(BaseModuleInfo, PrioritiesDependOnTheNodeKind) {
    const struct {
        std::int32_t kind;
        std::int32_t net, unit, priority; // priority 0: the lookup fails
    } cases[] = {
        {0, 0, 130, 0}, {1, 0, 130, 0},   {0, 1, 130, 64}, {1, 1, 130, 0},  {1, 1, 40, 64},
        {0, 1, 40, 0},  {6, 1, 131, 65},  {0, 0, 40, 64},  {0, 0, 21, 25},  {0, 0, 4, 100},
        {0, 0, 7, 108}, {0, 0, 117, 127}, {0, 0, 93, 61},  {0, 0, 153, 79}, {0, 2, 0, 0},
    };
    for (const auto& c : cases) {
        BaseModuleInfo info(c.kind, 0);
        AssertCounter asserts;
        EXPECT_EQ(canPriority(c.net, c.unit), c.priority) << c.kind << " " << c.net << " " << c.unit;
        EXPECT_EQ(asserts.added() > 0, c.priority == 0) << c.kind << " " << c.net << " " << c.unit;
    }

    BaseModuleInfo app(BaseModuleInfo::kKindApp, 0);
    ZEBList<std::int32_t> units;
    EXPECT_TRUE(app.listValues(0, units));
    EXPECT_EQ(units.count(), 109);
    EXPECT_TRUE(app.listValues(1, units));
    EXPECT_EQ(units.count(), 97);
    std::map<std::int32_t, std::int32_t> priorities;
    EXPECT_TRUE(app.canPriorities(1, priorities));
    EXPECT_EQ(priorities.size(), 97u);
    EXPECT_EQ(priorities[133], 67);
    EXPECT_EQ(priorities.count(40), 0u);
    // Every priority of a list belongs to one unit only.
    for (std::int32_t net = 0; net < 2; ++net) {
        std::map<std::int32_t, std::int32_t> seen;
        app.listValues(net, units);
        for (std::int32_t unit : toVector(units)) {
            EXPECT_EQ(seen[app.lookupValue(net, unit)]++, 0) << unit;
        }
    }
}

TEST(BaseModuleInfo, PrioritiesWithoutAUnitFail) {
    BaseModuleInfo info(BaseModuleInfo::kKindApp, 0);
    for (std::int32_t priority : {12, 15, 28, 31, 101, 103, 109, 111, 116, 119}) {
        AssertCounter asserts;
        EXPECT_EQ(hwUnitOfPriority(0, priority), -1) << priority;
        EXPECT_EQ(asserts.added(), 1) << priority;
    }
    EXPECT_EQ(hwUnitOfPriority(0, 96), 0);
    EXPECT_EQ(hwUnitOfPriority(1, 64), 130);
}

TEST(BaseModuleInfo, ModuleCodes) {
    BaseModuleInfo info(BaseModuleInfo::kKindApp, 0);
    const struct {
        std::int32_t unit, node;
        const char* code;
    } cases[] = {
        {130, -1, ""},      {20, 4, ""},         {20, 1, "D201"},  {31, 7, "D721"},   {162, 3, "D442"},
        {177, 0, "D108"},   {133, 2, "D333"},    {191, 7, "D741"}, {0, -1, "D100"},   {12, -1, "D505"},
        {43, -1, "D508:1"}, {153, -1, "D508:4"}, {92, -1, "D521"}, {182, -1, "D999"}, {60, -1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(moduleCode(c.unit, c.node), c.code) << c.unit << " " << c.node;
    }
    ZEBList<std::int32_t> keys;
    EXPECT_TRUE(info.findIndexedName("D540", keys));
    EXPECT_EQ(toVector(keys), (std::vector<std::int32_t>{160 - 65536, 190 - 65536}));
    EXPECT_FALSE(info.findIndexedName("D541X", keys));
    EXPECT_TRUE(keys.isEmpty());
    // Stored texts keep seven characters; a match compares those.
    info.setIndexedName(60, -1, "ABCDEFGHIJ");
    EXPECT_STREQ(moduleCode(60, -1), "ABCDEFG");
    EXPECT_TRUE(info.findIndexedName("ABCDEFGxyz", keys));
    EXPECT_EQ(toVector(keys), (std::vector<std::int32_t>{60 - 65536}));
}
