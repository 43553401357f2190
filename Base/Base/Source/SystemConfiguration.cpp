#include "Base/Base/Source/SystemConfiguration.h"

#include <atomic>
#include <cstdio>

#include "Base/Base/Source/ModuleInfo.h"
#include "Base/ZEBBasic/Include/ZEBList.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Singleton.h"

namespace {

struct SystemEntry {
    const char* key;
    std::int32_t minimum, maximum, defaultValue;
    std::int32_t units[2]; // -1: none
};

// Indexed by SystemConfiguration::SystemParam.
constexpr SystemEntry kSystemEntries[] = {
    {"DISP_1", -1, 1, 0, {10, -1}},        {"DISP_2", -1, 1, 0, {11, -1}},
    {"DISP_3", -1, 1, 0, {12, -1}},        {"OP_1", -1, 1, 0, {40, 50}},
    {"OP_2", -1, 1, 0, {41, 51}},          {"OP_3", -1, 1, 0, {42, 52}},
    {"CCI_1", -1, 1, 0, {7, -1}},          {"PCCARD_ON_APP", 0, 1, 0, {-1, -1}},
    {"BOOM_1", -1, 1, 1, {0, -1}},         {"BOOM_2", -1, 1, 0, {1, -1}},
    {"BOOM_3", -1, 1, 0, {2, -1}},         {"BOOM_4", -1, 1, 0, {3, -1}},
    {"CENTRAL_IO_1", 0, 1, 0, {20, -1}},   {"CENTRAL_IO_2", 0, 1, 0, {21, -1}},
    {"CENTRAL_IO_3", 0, 1, 0, {22, -1}},   {"CENTRAL_IO_4", 0, 1, 0, {23, -1}},
    {"CENTRAL_RES_1", 0, 1, 0, {30, -1}},  {"CENTRAL_RES_2", 0, 1, 0, {31, -1}},
    {"CENTRAL_RES_3", 0, 1, 0, {32, -1}},  {"CENTRAL_RES_4", 0, 1, 0, {33, -1}},
    {"OPXL_1", -1, 1, 0, {140, -1}},       {"OPXL_2", -1, 1, 0, {141, -1}},
    {"OPXL_3", -1, 1, 0, {142, -1}},       {"OPXR_1", -1, 1, 0, {150, -1}},
    {"OPXR_2", -1, 1, 0, {151, -1}},       {"OPXR_3", -1, 1, 0, {152, -1}},
    {"CENTRAL_MU_1", 0, 1, 0, {90, -1}},   {"CENTRAL_MUT2_1", 0, 1, 0, {91, -1}},
    {"CENTRAL_MUT2_2", 0, 1, 0, {92, -1}},
};
static_assert(std::size(kSystemEntries) == SystemConfiguration::SYSTEM_PARAM_COUNT);

// A run of module entries of a part record (all 0..1, default 0). With booms > 0 the keys
// are pattern(b, i) at firstEntry + modules * (b - 1) + (i - 1) and units unitBase + i - 1
// are mapped in the boom's table; with booms 0 the keys are pattern(i) and the units go to
// the central table. unitBase -1: no table.
struct KeyGroup {
    int part;
    std::int32_t firstEntry;
    const char* pattern;
    int booms;
    int modules;
    std::int32_t unitBase;
};

constexpr KeyGroup kPartGroups[] = {
    {2, 0, "BOOM%d_IO_%d", 4, 4, 20},      {2, 16, "BOOM%d_RES_%d", 4, 4, 30},
    {2, 32, "BOOM%d_DEC_%d", 4, 4, 130},   {2, 48, "CCI1_IO_%d", 0, 4, -1},
    {2, 52, "CCI1_RES_%d", 0, 4, -1},      {3, 0, "BOOM%d_IOT2_%d", 4, 8, 170},
    {4, 0, "CENTRAL_DECT2_%d", 0, 8, 160}, {4, 8, "CENTRAL_IOT2_%d", 0, 8, 170},
    {4, 16, "BOOM%d_DECT2_%d", 4, 8, 160}, {4, 48, "USE_DCCM_ON_APP%d", 0, 5, -1},
    {5, 0, "CENTRAL_DECT3_%d", 0, 8, 190}, {5, 8, "BOOM%d_DECT3_%d", 4, 8, 190},
};

struct PartRecord {
    std::int32_t recordId;
    std::int32_t entryCount;
};
// Part records 1..5.
constexpr PartRecord kParts[] = {{187, 1}, {180, 56}, {184, 32}, {188, 53}, {190, 40}};

UnitAliveQuery s_aliveQuery = nullptr;

bool alive(std::int32_t unit, std::uint32_t instance) {
    const std::uint32_t key = (static_cast<std::uint32_t>(unit) & 0xFFFFu) | (instance << 16);
    return s_aliveQuery != nullptr && s_aliveQuery(key);
}

template <class T> T& lazySingleton() {
    static std::atomic<T*> s_instance{nullptr};
    return createOnce(s_instance, [] { return new T(); });
}

} // namespace

void setUnitAliveQuery(UnitAliveQuery query) {
    s_aliveQuery = query;
}

// ---------------------------------------------------------------------------------------

SystemConfigurationPart::SystemConfigurationPart(std::int32_t recordId, std::int32_t entryCount)
    : Configuration(recordId, "SYSCONF.TXT", entryCount) {}

void SystemConfigurationPart::mapUnits(std::int32_t boom, std::int32_t firstUnit, std::int32_t count,
                                       std::int32_t firstEntry) {
    auto& table = boom < 0 ? m_central : m_boomTables[boom];
    for (std::int32_t i = 0; i < count; ++i) {
        table[firstUnit + i] = firstEntry + i;
    }
}

void SystemConfigurationPart::checkBudget() {
    if (freePackedBits() < 0) {
        ZEB_ASSERT_VALUE(freePackedBits());
    }
}

void SystemConfigurationPart::disableUnit(std::int32_t hwUnit, std::int32_t boom, bool force) {
    if (isConfigurationComplete() && !force) {
        ZEB_ASSERT_VALUE(hwUnit);
        return;
    }
    const std::map<std::int32_t, std::int32_t>* table = nullptr;
    if (boom == -1) {
        if (m_central.empty()) {
            ZEB_ASSERT_VALUE(recordId());
            return;
        }
        table = &m_central;
    } else if (boom >= 0 && boom <= 3) {
        table = &m_boomTables[boom];
    } else {
        ZEB_ASSERT_VALUE(boom);
        return;
    }
    auto it = table->find(hwUnit);
    if (it != table->end() && value(it->second) != 0) {
        setValue(it->second, -1);
    }
}

int SystemConfigurationPart::collectPresent(std::int32_t first, std::int32_t count,
                                            ZEBList<std::int32_t>& list) const {
    list.clear();
    for (std::int32_t i = 0; i < count; ++i) {
        if (value(first + i) > 0) {
            list.pushBack(i);
        }
    }
    return list.count();
}

// ---------------------------------------------------------------------------------------

namespace {
class PartBuilder : public SystemConfigurationPart {
public:
    PartBuilder(int number)
        : SystemConfigurationPart(kParts[number - 1].recordId, kParts[number - 1].entryCount) {
        if (number == 1) {
            defineEntry(0, "USE_MACHINE_TYPE", 0, 255, 0);
        }
        for (const KeyGroup& group : kPartGroups) {
            if (group.part != number) {
                continue;
            }
            char key[40];
            if (group.booms == 0) {
                for (int i = 1; i <= group.modules; ++i) {
                    std::snprintf(key, sizeof key, group.pattern, i);
                    defineEntry(group.firstEntry + i - 1, key, 0, 1, 0);
                }
                if (group.unitBase >= 0) {
                    mapUnits(-1, group.unitBase, group.modules, group.firstEntry);
                }
                continue;
            }
            for (int b = 1; b <= group.booms; ++b) {
                const std::int32_t first = group.firstEntry + group.modules * (b - 1);
                for (int i = 1; i <= group.modules; ++i) {
                    std::snprintf(key, sizeof key, group.pattern, b, i);
                    defineEntry(first + i - 1, key, 0, 1, 0);
                }
                mapUnits(b - 1, group.unitBase, group.modules, first);
            }
        }
        checkBudget();
    }
};
} // namespace

SystemConfiguration::SystemConfiguration() : Configuration(kRecordId, "SYSCONF.TXT", SYSTEM_PARAM_COUNT) {
    for (std::int32_t i = 0; i < SYSTEM_PARAM_COUNT; ++i) {
        const SystemEntry& e = kSystemEntries[i];
        defineEntry(i, e.key, e.minimum, e.maximum, e.defaultValue);
        for (std::int32_t unit : e.units) {
            if (unit >= 0) {
                m_unitTable[unit] = i;
            }
        }
    }
    if (freePackedBits() < 0) {
        ZEB_ASSERT_VALUE(freePackedBits());
    }
    for (int number = 1; number <= 5; ++number) {
        m_parts[number - 1] = std::make_unique<PartBuilder>(number);
    }
}

SystemConfiguration::~SystemConfiguration() = default;

SystemConfiguration& SystemConfiguration::instance() {
    return lazySingleton<SystemConfiguration>();
}

SystemConfigurationPart& SystemConfiguration::part(int number) {
    if (number < 1 || number > 5) {
        ZEB_ASSERT_VALUE(number);
        number = 1;
    }
    return *m_parts[number - 1];
}

void SystemConfiguration::markReady() {
    Configuration::markReady();
    for (int number = 2; number <= 5; ++number) {
        m_parts[number - 1]->markReady();
    }
}

void SystemConfiguration::restoreDefaults() {
    Configuration::restoreDefaults();
    for (int number = 2; number <= 5; ++number) {
        m_parts[number - 1]->restoreDefaults();
    }
}

bool SystemConfiguration::isPcCardOnApp() const {
    return value(PCCARD_ON_APP) != 0;
}

bool SystemConfiguration::isBoomConfigured(std::int32_t boom) const {
    if (boom < 0 || boom > 3) {
        ZEB_ASSERT_VALUE(boom);
        return false;
    }
    return value(BOOM_1 + boom) != 0;
}

bool SystemConfiguration::isBoomPresent(std::int32_t boom) const {
    if (boom < 0 || boom > 3) {
        ZEB_ASSERT_VALUE(boom);
        return false;
    }
    return value(BOOM_1 + boom) > 0;
}

bool SystemConfiguration::isDisplayConfigured(std::int32_t display) const {
    if (display < 0 || display > 2) {
        ZEB_ASSERT_VALUE(display);
        return false;
    }
    return value(DISP_1 + display) != 0;
}

bool SystemConfiguration::isDisplayPresent(std::int32_t display) const {
    if (display < 0 || display > 2) {
        ZEB_ASSERT_VALUE(display);
        return false;
    }
    return value(DISP_1 + display) > 0;
}

bool SystemConfiguration::isCciConfigured() const {
    return value(CCI_1) != 0;
}
bool SystemConfiguration::isCciPresent() const {
    return value(CCI_1) > 0;
}
std::uint8_t SystemConfiguration::machineType() const {
    return static_cast<std::uint8_t>(m_parts[0]->value(0));
}
bool SystemConfiguration::isHwUnitAlive(std::int32_t hwUnit) const {
    return alive(hwUnit, 0xFFFF);
}

int SystemConfiguration::collect(std::int32_t first, std::int32_t count, ZEBList<std::int32_t>& list) const {
    list.clear();
    for (std::int32_t i = 0; i < count; ++i) {
        if (value(first + i) > 0) {
            list.pushBack(i);
        }
    }
    return list.count();
}

int SystemConfiguration::collectBoom(int partNumber, std::int32_t boom, std::int32_t first,
                                     std::int32_t stride, std::int32_t count,
                                     ZEBList<std::int32_t>& list) const {
    list.clear();
    if (boom < 0 || boom > 3) {
        ZEB_ASSERT_VALUE(boom);
        return 0;
    }
    return m_parts[partNumber - 1]->collectPresent(first + stride * boom, count, list);
}

int SystemConfiguration::collectPresentBooms(ZEBList<std::int32_t>& list) const {
    return collect(BOOM_1, 4, list);
}
int SystemConfiguration::collectBoomModules(ZEBList<std::int32_t>& list) const {
    list.clear();
    for (std::int32_t b = 0; b < 4; ++b) {
        if (value(BOOM_1 + b) != 0) {
            list.pushBack(b);
        }
    }
    return list.count();
}
int SystemConfiguration::collectPresentDisplays(ZEBList<std::int32_t>& list) const {
    return collect(DISP_1, 3, list);
}
int SystemConfiguration::collectPresentOpPanels(ZEBList<std::int32_t>& list) const {
    return collect(OP_1, 3, list);
}
int SystemConfiguration::collectPresentOpxlPanels(ZEBList<std::int32_t>& list) const {
    return collect(OPXL_1, 3, list);
}
int SystemConfiguration::collectPresentOpxrPanels(ZEBList<std::int32_t>& list) const {
    return collect(OPXR_1, 3, list);
}
int SystemConfiguration::collectCentralIoModules(ZEBList<std::int32_t>& list) const {
    return collect(CENTRAL_IO_1, 4, list);
}
int SystemConfiguration::collectCentralResModules(ZEBList<std::int32_t>& list) const {
    return collect(CENTRAL_RES_1, 4, list);
}
int SystemConfiguration::collectCentralMuModules(ZEBList<std::int32_t>& list) const {
    return collect(CENTRAL_MU_1, 1, list);
}
int SystemConfiguration::collectCentralMuT2Modules(ZEBList<std::int32_t>& list) const {
    return collect(CENTRAL_MUT2_1, 2, list);
}
int SystemConfiguration::collectCentralIoT2Modules(ZEBList<std::int32_t>& list) const {
    return m_parts[3]->collectPresent(8, 8, list);
}
int SystemConfiguration::collectCentralDecT2Modules(ZEBList<std::int32_t>& list) const {
    return m_parts[3]->collectPresent(0, 8, list);
}
int SystemConfiguration::collectCentralDecT3Modules(ZEBList<std::int32_t>& list) const {
    return m_parts[4]->collectPresent(0, 8, list);
}
int SystemConfiguration::collectDccmOnApp(ZEBList<std::int32_t>& list) const {
    return m_parts[3]->collectPresent(48, 5, list);
}
int SystemConfiguration::collectBoomIoModules(std::int32_t boom, ZEBList<std::int32_t>& list) const {
    return collectBoom(2, boom, 0, 4, 4, list);
}
int SystemConfiguration::collectBoomResModules(std::int32_t boom, ZEBList<std::int32_t>& list) const {
    return collectBoom(2, boom, 16, 4, 4, list);
}
int SystemConfiguration::collectBoomDecModules(std::int32_t boom, ZEBList<std::int32_t>& list) const {
    return collectBoom(2, boom, 32, 4, 4, list);
}
int SystemConfiguration::collectBoomIoT2Modules(std::int32_t boom, ZEBList<std::int32_t>& list) const {
    return collectBoom(3, boom, 0, 8, 8, list);
}
int SystemConfiguration::collectBoomDecT2Modules(std::int32_t boom, ZEBList<std::int32_t>& list) const {
    return collectBoom(4, boom, 16, 8, 8, list);
}
int SystemConfiguration::collectBoomDecT3Modules(std::int32_t boom, ZEBList<std::int32_t>& list) const {
    return collectBoom(5, boom, 8, 8, 8, list);
}
int SystemConfiguration::collectCciIoModules(ZEBList<std::int32_t>& list) const {
    return m_parts[1]->collectPresent(48, 4, list);
}
int SystemConfiguration::collectCciResModules(ZEBList<std::int32_t>& list) const {
    return m_parts[1]->collectPresent(52, 4, list);
}

int SystemConfiguration::listAllNodeUnits(ZEBList<std::int32_t>& list) const {
    list.clear();
    for (std::int32_t unit : {0, 1, 2, 3, 10, 11, 12, 7}) {
        list.pushBack(unit);
    }
    return list.count();
}

int SystemConfiguration::collectPresentNodeUnits(ZEBList<std::int32_t>& list) const {
    list.clear();
    ZEBList<std::int32_t> found;
    collectPresentDisplays(found);
    for (std::int32_t i : found) {
        list.pushBack(hwUnitOf(1, i));
    }
    collectPresentBooms(found);
    for (std::int32_t b : found) {
        list.pushBack(hwUnitOf(0, b));
    }
    if (value(CCI_1) > 0) {
        list.pushBack(7);
    }
    return list.count();
}

int SystemConfiguration::collectCentralUnits(ZEBList<std::int32_t>& list) const {
    list.clear();
    ZEBList<std::int32_t> found;
    auto addAll = [&](std::int32_t kind) {
        for (std::int32_t i : found) {
            list.pushBack(hwUnitOf(kind, i));
        }
    };
    collectPresentDisplays(found);
    addAll(1);
    collectPresentOpPanels(found);
    for (std::int32_t i : found) {
        list.pushBack(hwUnitOf(4, i));
        list.pushBack(hwUnitOf(5, i));
    }
    collectPresentOpxlPanels(found);
    addAll(9);
    collectPresentOpxrPanels(found);
    addAll(10);
    collectPresentBooms(found);
    addAll(0);
    collectCentralIoModules(found);
    addAll(2);
    collectCentralIoT2Modules(found);
    addAll(12);
    collectCentralResModules(found);
    addAll(3);
    collectCentralDecT2Modules(found);
    addAll(11);
    collectCentralMuModules(found);
    addAll(13);
    collectCentralMuT2Modules(found);
    addAll(22);
    collectCentralDecT3Modules(found);
    addAll(21);
    if (value(CCI_1) > 0) {
        list.pushBack(7);
    }
    return list.count();
}

int SystemConfiguration::collectBoomUnits(std::int32_t boom, ZEBList<std::int32_t>& list) const {
    list.clear();
    if (boom < 0 || boom > 3) {
        ZEB_ASSERT_VALUE(boom);
        return 0;
    }
    ZEBList<std::int32_t> found;
    auto addAll = [&](std::int32_t kind) {
        for (std::int32_t i : found) {
            list.pushBack(hwUnitOf(kind, i));
        }
    };
    collectBoomIoModules(boom, found);
    addAll(2);
    collectBoomIoT2Modules(boom, found);
    addAll(12);
    collectBoomResModules(boom, found);
    addAll(3);
    collectBoomDecModules(boom, found);
    addAll(8);
    collectBoomDecT2Modules(boom, found);
    addAll(11);
    collectBoomDecT3Modules(boom, found);
    addAll(21);
    return list.count();
}

bool SystemConfiguration::allConfiguredUnitsAlive() const {
    if (!isReady()) {
        ZEB_ASSERT_FAILED();
    }
    constexpr std::uint32_t kCentral = 0xFFFF;
    ZEBList<std::int32_t> found;
    auto allAlive = [&](std::int32_t base, std::uint32_t instance) {
        for (std::int32_t i : found) {
            if (!alive(base + i, instance)) {
                return false;
            }
        }
        return true;
    };
    if (value(CCI_1) > 0 && !alive(7, kCentral)) {
        return false;
    }
    collectPresentOpPanels(found);
    if (!allAlive(40, kCentral))
        return false;
    collectPresentOpxlPanels(found);
    if (!allAlive(140, kCentral))
        return false;
    collectPresentOpxrPanels(found);
    if (!allAlive(150, kCentral))
        return false;
    collectPresentDisplays(found);
    if (!allAlive(10, kCentral))
        return false;
    collectCentralIoModules(found);
    if (!allAlive(20, kCentral))
        return false;
    collectCentralIoT2Modules(found);
    if (!allAlive(170, kCentral))
        return false;
    collectCentralResModules(found);
    if (!allAlive(30, kCentral))
        return false;
    collectCentralDecT2Modules(found);
    if (!allAlive(160, kCentral))
        return false;
    collectCentralMuModules(found);
    if (!allAlive(90, kCentral))
        return false;
    collectCentralMuT2Modules(found);
    if (!allAlive(91, kCentral))
        return false;
    collectCentralDecT3Modules(found);
    if (!allAlive(190, kCentral))
        return false;
    ZEBList<std::int32_t> booms;
    collectPresentBooms(booms);
    for (std::int32_t b : booms) {
        const auto instance = static_cast<std::uint32_t>(b);
        if (!alive(b, kCentral))
            return false;
        collectBoomIoModules(b, found);
        if (!allAlive(20, instance))
            return false;
        collectBoomIoT2Modules(b, found);
        if (!allAlive(170, instance))
            return false;
        collectBoomDecModules(b, found);
        if (!allAlive(130, instance))
            return false;
        collectBoomResModules(b, found);
        if (!allAlive(30, instance))
            return false;
        collectBoomDecT2Modules(b, found);
        if (!allAlive(160, instance))
            return false;
        collectBoomDecT3Modules(b, found);
        if (!allAlive(190, instance))
            return false;
    }
    return true;
}

void SystemConfiguration::disableEntry(std::int32_t index) {
    if (value(index) != 0) {
        setValue(index, -1);
    }
}

void SystemConfiguration::disableDisplay(std::int32_t display, bool force) {
    if (isConfigurationComplete() && !force) {
        ZEB_ASSERT_VALUE(display);
        return;
    }
    if (display < 0 || display > 2) {
        ZEB_ASSERT_VALUE(display);
        return;
    }
    disableEntry(DISP_1 + display);
    disableEntry(OP_1 + display);
}

void SystemConfiguration::disableCci(bool force) {
    if (isConfigurationComplete() && !force) {
        ZEB_ASSERT_FAILED();
        return;
    }
    disableEntry(CCI_1);
}

void SystemConfiguration::disableBoom(std::int32_t boom, bool force) {
    if (isConfigurationComplete() && !force) {
        ZEB_ASSERT_VALUE(boom);
        return;
    }
    if (boom < 0 || boom > 3) {
        ZEB_ASSERT_VALUE(boom);
        return;
    }
    disableEntry(BOOM_1 + boom);
}

void SystemConfiguration::disableUnit(std::int32_t hwUnit, std::int32_t boom, bool force) {
    if (isConfigurationComplete() && !force) {
        ZEB_ASSERT_VALUE(hwUnit);
        return;
    }
    if (boom == -1) {
        auto it = m_unitTable.find(hwUnit);
        if (it != m_unitTable.end()) {
            // Only an installed unit is disabled: a unit that is not installed stays
            // unconfigured rather than turning into "installed but disabled".
            disableEntry(it->second);
            return;
        }
        m_parts[3]->disableUnit(hwUnit, -1, force);
        m_parts[4]->disableUnit(hwUnit, -1, force);
    } else if (boom >= 0 && boom <= 3) {
        for (int number = 2; number <= 5; ++number) {
            m_parts[number - 1]->disableUnit(hwUnit, boom, force);
        }
    } else {
        ZEB_ASSERT_VALUE(boom);
    }
}

// ---------------------------------------------------------------------------------------

SerialNoConf::SerialNoConf() : Configuration(kRecordId, "SYSCONF.TXT", 2) {
    defineEntry(0, "SERIAL_NO_HIGH", 0, 9999, 1234);
    defineEntry(1, "SERIAL_NO_LOW", 0, 999999, 567890);
}

SerialNoConf& SerialNoConf::instance() {
    return lazySingleton<SerialNoConf>();
}

ZEBString SerialNoConf::serialNumberText() const {
    ZEBString text;
    text.format("%04d%06d", static_cast<int>(serialNumberHigh()), static_cast<int>(serialNumberLow()));
    return text;
}

ZEBString SerialNoConf::formatSerialNumber() const {
    ZEBString text;
    text.format("%04d %04d %02d", static_cast<int>(serialNumberHigh()),
                static_cast<int>(serialNumberLow() / 100), static_cast<int>(serialNumberLow() % 100));
    return text;
}

void SerialNoConf::writeToFile(std::vector<std::string>& lines) {
    char text[80];
    std::snprintf(text, sizeof text, "%-30s %04d %04d", entry(0).key.text(),
                  static_cast<int>(entry(0).setValue), static_cast<int>(entry(0).loaded));
    lines.emplace_back(text);
    std::snprintf(text, sizeof text, "%-30s %06d %06d", entry(1).key.text(),
                  static_cast<int>(entry(1).setValue), static_cast<int>(entry(1).loaded));
    lines.emplace_back(text);
}
