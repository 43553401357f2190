#include "Base/Base/Source/BaseModuleInfo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Base/ZEBBasic/Source/AssertHandler.h"

namespace {

// A run of hardware units; the k-th unit takes the k-th instance and name. In a name pattern
// '#' stands for firstNumber + k.
struct UnitRange {
    std::int32_t firstUnit;
    std::int32_t count;
    std::int32_t kind;
    std::int32_t firstInstance;
    const char* shortName; // nullptr: no name
    const char* tableName; // nullptr: same as the short name
    std::int32_t firstNumber;
};

constexpr UnitRange kUnitTable[] = {
    {0, 4, 0, 0, "App#", nullptr, 1},        {7, 1, 6, 0, "Cci", nullptr, 0},
    {10, 3, 1, 0, "Disp#", nullptr, 1},      {13, 1, 1, 3, nullptr, nullptr, 0},
    {20, 4, 2, 0, "Io#", nullptr, 1},        {30, 4, 3, 0, "Res#", nullptr, 1},
    {40, 4, 4, 0, "Op#L", nullptr, 1},       {50, 4, 5, 0, "Op#R", nullptr, 1},
    {60, 7, 14, 0, "CustVHP#", nullptr, 1},  {70, 8, 15, 0, "CustHP#", nullptr, 1},
    {80, 8, 16, 0, "CustNP#", nullptr, 1},   {88, 2, 17, 0, "CustNP#", nullptr, 9},
    {90, 1, 13, 0, "Mu1", nullptr, 0},       {91, 2, 22, 0, "Mu2_#", nullptr, 1},
    {93, 3, 17, 5, "CustNP#", nullptr, 14},  {100, 8, 18, 0, "CustLP#", nullptr, 1},
    {110, 8, 19, 0, "CustVLP#", nullptr, 1}, {120, 1, 7, 0, nullptr, nullptr, 0},
    {130, 4, 8, 0, "Dec#", nullptr, 1},      {140, 4, 9, 0, "Op#XL", nullptr, 1},
    {150, 4, 10, 0, "Op#XR", nullptr, 1},    {160, 8, 11, 0, "Dec2_#", "DecT2_#", 1},
    {170, 8, 12, 0, "Io2_#", "IoT2_#", 1},   {180, 1, 20, 0, "Ou1", nullptr, 0},
    {181, 1, 23, 0, "Ou2", nullptr, 0},      {182, 1, 24, 0, "Ou3", nullptr, 0},
    {190, 8, 21, 0, "Dec3_#", "DecT3_#", 1},
};

// Priorities on the central net, in list order. Panel rows are the operator panels, which a
// node of kind 0 or 6 does not have on its local net (the decoders take their place).
struct PriorityRange {
    std::int32_t firstUnit;
    std::int32_t count;
    std::int32_t firstPriority;
    bool panel;
};

constexpr PriorityRange kCentralPriorities[] = {
    {60, 7, 1, false},    {30, 4, 8, false},    {70, 8, 16, false},   {20, 4, 24, false},
    {170, 8, 32, false},  {190, 8, 40, false},  {80, 16, 48, false},  {40, 1, 64, true},
    {50, 1, 65, true},    {41, 1, 66, true},    {51, 1, 67, true},    {42, 1, 68, true},
    {52, 1, 69, true},    {43, 1, 70, true},    {53, 1, 71, true},    {140, 1, 72, true},
    {150, 1, 73, true},   {141, 1, 74, true},   {151, 1, 75, true},   {142, 1, 76, true},
    {152, 1, 77, true},   {143, 1, 78, true},   {153, 1, 79, true},   {100, 8, 80, false},
    {160, 8, 88, false},  {0, 5, 96, false},    {180, 1, 104, false}, {120, 1, 105, false},
    {181, 1, 106, false}, {182, 1, 107, false}, {7, 1, 108, false},   {10, 4, 112, false},
    {110, 8, 120, false},
};
constexpr PriorityRange kLocalDecoders = {130, 4, 64, false};

// Own module codes (under node -1): the k-th unit of a row takes codes[k].
struct CodeRow {
    std::int32_t firstUnit;
    const char* codes[8];
};

constexpr CodeRow kOwnCodes[] = {
    {0, {"D100", "D200", "D300", "D400"}},
    {7, {"D700"}},
    {10, {"D501", "D503", "D505"}},
    {20, {"D510", "D511", "D512", "D513"}},
    {30, {"D580", "D581", "D582", "D583"}},
    {40, {"D500:1", "D502:1", "D504:1", "D508:1"}},
    {50, {"D500:2", "D502:2", "D504:2", "D508:2"}},
    {90, {"D520", "D520", "D521"}},
    {130, {"", "", "", ""}},
    {140, {"D500:3", "D502:3", "D504:3", "D508:3"}},
    {150, {"D500:4", "D502:4", "D504:4", "D508:4"}},
    {160, {"D540", "D541", "D542", "D543", "D544", "D545", "D546", "D547"}},
    {170, {"D510", "D511", "D512", "D513", "D514", "D515", "D516", "D517"}},
    {180, {"D999", "D999", "D999"}},
    {190, {"D540", "D541", "D542", "D543", "D544", "D545", "D546", "D547"}},
};

// Codes of the modules as the nodes see them: "D" n group digit, where n is the viewing
// node's boom number and the last digit is k (position 1..8) or k - 1.
struct ViewedCodeRow {
    std::int32_t firstUnit;
    std::int32_t count;
    char group;
    bool zeroBased;
};

constexpr ViewedCodeRow kViewedCodes[] = {
    {20, 4, '0', false}, {170, 8, '0', false}, {30, 4, '2', true},
    {130, 4, '3', true}, {160, 8, '4', true},  {190, 8, '4', true},
};

struct ViewingNode {
    std::int32_t hwUnit;
    char boomDigit;
};
constexpr ViewingNode kViewingNodes[] = {{0, '1'}, {1, '2'}, {2, '3'}, {3, '4'}, {7, '7'}};

struct KindName {
    std::int32_t kind;
    const char* name;
};
constexpr KindName kKindNames[] = {
    {0, "App"},     {1, "Disp"},    {2, "Io"},      {3, "Res"},     {4, "OpL"},
    {5, "OpR"},     {6, "Cci"},     {7, "Special"}, {8, "Dec"},     {9, "OpXL"},
    {10, "OpXR"},   {11, "Dec"},    {12, "Io"},     {13, "Mu"},     {14, "Custom"},
    {15, "Custom"}, {16, "Custom"}, {17, "Custom"}, {18, "Custom"}, {19, "Custom"},
    {20, "Ou"},     {21, "Dec"},    {22, "Mu"},     {23, "Ou"},     {24, "Ou"},
};

// Units that run a node program: node name, title and column of the CAN-net name table.
struct NodeRow {
    std::int32_t hwUnit;
    const char* nodeName;
    const char* title;
    int netColumn;
};
constexpr NodeRow kNodes[] = {
    {0, "BO_1", "BOOM 1", 1}, {1, "BO_2", "BOOM 2", 2},  {2, "BO_3", "BOOM 3", 3},  {3, "BO_4", "BOOM 4", 4},
    {7, "CC_I", "ZEV", 8},    {10, "DI_1", "DISP 1", 5}, {11, "DI_2", "DISP 2", 6}, {12, "DI_3", "DISP 3", 7},
};

constexpr const char* kNetNames[5][9] = {
    {"MAIN/0", "BOOM/0", "BOOM/1", "BOOM/2", "BOOM/3", "net1", "net2", "net3", "ZEV/0"},
    {"REM/0", "RBOOM/0", "RBOOM/1", "RBOOM/2", "RBOOM/3", "rnet1", "rnet2", "rnet3", "RCCI/0"},
    {"MAIN_1/0", "BOOM_1/0", "BOOM_1/1", "BOOM_1/2", "BOOM_1/3", "net_1/1", "net_1/2", "net_1/3", "CCI_1/0"},
    {"MAIN_2/0", "BOOM_2/0", "BOOM_2/1", "BOOM_2/2", "BOOM_2/3", "net_2/1", "net_2/2", "net_2/3", "CCI_2/0"},
    {"MAIN_3/0", "BOOM_3/0", "BOOM_3/1", "BOOM_3/2", "BOOM_3/3", "net_3/1", "net_3/2", "net_3/3", "CCI_3/0"},
};

std::string expandName(const char* pattern, std::int32_t number) {
    std::string out;
    for (const char* p = pattern; *p != '\0'; ++p) {
        if (*p == '#') {
            out += std::to_string(number);
        } else {
            out += *p;
        }
    }
    return out;
}

const NodeRow* findNode(std::int32_t hwUnit) {
    for (const NodeRow& row : kNodes) {
        if (row.hwUnit == hwUnit) {
            return &row;
        }
    }
    return nullptr;
}

// The value of "-cannet" on the command line, 0 when absent or not 1..4.
std::int32_t canNetOption(int argc, const char* const* argv) {
    for (int i = 0; argv != nullptr && i + 1 < argc; ++i) {
        if (argv[i] != nullptr && std::strcmp(argv[i], "-cannet") == 0 && argv[i + 1] != nullptr) {
            const char* value = argv[i + 1];
            if (value[0] >= '1' && value[0] <= '4' && value[1] == '\0') {
                return value[0] - '0';
            }
            return 0;
        }
    }
    return 0;
}

} // namespace

std::int32_t BaseModuleInfo::kindOfModuleNumber(std::int32_t moduleNumber) {
    const std::int32_t low = moduleNumber & 0xFF;
    return low >= 10 && low <= 13 ? kKindDisp : kKindApp;
}

BaseModuleInfo::BaseModuleInfo(std::int32_t ownKind, std::int32_t moduleNumber, int argc,
                               const char* const* argv) {
    // Module codes and kind names first: the own identity does not depend on them.
    for (const CodeRow& row : kOwnCodes) {
        for (int k = 0; k < 8 && row.codes[k] != nullptr; ++k) {
            setIndexedName(row.firstUnit + k, -1, row.codes[k]);
        }
    }
    for (const ViewedCodeRow& row : kViewedCodes) {
        for (const ViewingNode& node : kViewingNodes) {
            for (std::int32_t k = 1; k <= row.count; ++k) {
                const char code[5] = {'D', node.boomDigit, row.group,
                                      static_cast<char>('0' + (row.zeroBased ? k - 1 : k)), '\0'};
                setIndexedName(row.firstUnit + k - 1, node.hwUnit, code);
            }
        }
    }
    for (const KindName& entry : kKindNames) {
        setKeyName(entry.kind, entry.name);
    }

    const std::uint16_t number = static_cast<std::uint16_t>(moduleNumber);
    const std::int32_t candidate = (number & 0xFF) & 7;
    if (number >= 256) {
        m_netVariant = 1;
    } else {
        m_netVariant = canNetOption(argc, argv);
    }
    setIdentity(ownKind, candidate);
    buildModuleTable();
}

void BaseModuleInfo::setIdentity(std::int32_t ownKind, std::int32_t candidate) {
    switch (ownKind) {
    case kKindApp:
    case kKindDisp: {
        const std::int32_t base = ownKind == kKindDisp ? 10 : 0;
        if (candidate > 3) {
            ZEB_ASSERT_VALUE(candidate);
            candidate = 0;
        }
        m_ownKind = ownKind;
        m_ownHwUnit = base + candidate;
        m_ownInstance = candidate;
        break;
    }
    case kKindCci:
        m_ownKind = ownKind;
        m_ownHwUnit = 7;
        m_ownInstance = 0;
        break;
    case kKindSpecial:
        m_ownKind = ownKind;
        m_ownHwUnit = 120;
        m_ownInstance = 0;
        break;
    default:
        // Only the four kinds above start node programs; the identity stays unset.
        ZEB_ASSERT_VALUE(ownKind);
        break;
    }
}

void BaseModuleInfo::buildModuleTable() {
    auto& central = priorityList(0);
    for (const PriorityRange& range : kCentralPriorities) {
        for (std::int32_t k = 0; k < range.count; ++k) {
            central.push_back({range.firstUnit + k, range.firstPriority + k});
        }
    }
    auto& local = priorityList(1);
    if (m_ownKind != kKindApp && m_ownKind != kKindCci) {
        local = central;
    } else {
        bool decodersAdded = false;
        for (const PriorityRange& range : kCentralPriorities) {
            const PriorityRange& used = range.panel ? kLocalDecoders : range;
            if (range.panel) {
                if (decodersAdded) {
                    continue;
                }
                decodersAdded = true;
            }
            for (std::int32_t k = 0; k < used.count; ++k) {
                local.push_back({used.firstUnit + k, used.firstPriority + k});
            }
        }
    }
    for (const UnitRange& range : kUnitTable) {
        for (std::int32_t k = 0; k < range.count; ++k) {
            const std::int32_t unit = range.firstUnit + k;
            m_units[unit] = {range.kind, range.firstInstance + k};
            if (range.shortName != nullptr) {
                m_unitNames[unit] = expandName(range.shortName, range.firstNumber + k);
                m_tableNames[unit] = expandName(
                    range.tableName != nullptr ? range.tableName : range.shortName, range.firstNumber + k);
            }
        }
    }
}

const char* BaseModuleInfo::moduleName(std::int32_t hwUnit) const {
    auto it = m_unitNames.find(hwUnit);
    return it != m_unitNames.end() ? it->second.c_str() : "UNKN";
}

std::int32_t BaseModuleInfo::nodeNumberOfModule(std::int32_t hwUnit) const {
    auto it = m_units.find(hwUnit);
    return it != m_units.end() ? it->second.instance : -1;
}

std::int32_t BaseModuleInfo::nodeKindOfModule(std::int32_t hwUnit) const {
    auto it = m_units.find(hwUnit);
    return it != m_units.end() ? it->second.kind : -1;
}

std::int32_t BaseModuleInfo::ownDatabaseUnit() const {
    return isDatabaseClient() ? 0 : m_ownInstance;
}

bool BaseModuleInfo::isDatabaseClient() const {
    return m_ownKind == kKindDisp || m_ownKind == kKindCci;
}

const char* BaseModuleInfo::ownTypeName() const {
    return typeName(m_ownHwUnit);
}

std::int32_t BaseModuleInfo::nodeNumberOf(std::int32_t kind, std::int32_t instance) const {
    if (kind == kKindCci) {
        instance = 0;
    }
    for (const auto& [unit, record] : m_units) {
        if (record.kind == kind && record.instance == instance) {
            return unit;
        }
    }
    ZEB_ASSERT_VALUE(kind);
    ZEB_ASSERT_VALUE(instance);
    return -1;
}

const char* BaseModuleInfo::boomName() const {
    const NodeRow* row = findNode(m_ownHwUnit);
    return row != nullptr ? row->title : "UNKNOWN";
}

const char* BaseModuleInfo::typeName(std::int32_t hwUnit) const {
    const NodeRow* row = findNode(hwUnit);
    return row != nullptr ? row->nodeName : "UNKN";
}

const char* BaseModuleInfo::mainName() const {
    return kNetNames[m_netVariant][0];
}

const char* BaseModuleInfo::boomFolderName(std::int32_t hwUnit) const {
    const NodeRow* row = findNode(hwUnit);
    if (row == nullptr) {
        ZEB_ASSERT_VALUE(hwUnit);
        return "UNKNOWN";
    }
    return kNetNames[m_netVariant][row->netColumn];
}

const char* BaseModuleInfo::ownBoomFolderName() const {
    return boomFolderName(m_ownHwUnit);
}

std::int32_t BaseModuleInfo::inputNumber(const char* name) const {
    if (name == nullptr) {
        return -1;
    }
    for (const NodeRow& row : kNodes) {
        if (std::strcmp(row.nodeName, name) == 0) {
            return row.hwUnit;
        }
    }
    return -1;
}

std::int32_t BaseModuleInfo::numberOfName(const char* name) const {
    if (name == nullptr) {
        return -1;
    }
    for (const auto& [unit, text] : m_tableNames) {
        if (text == name) {
            return unit;
        }
    }
    return -1;
}
