#include "Base/Base/Source/ModuleInfo.h"

#include <cstring>

#include "Base/ZEBBasic/Include/ZEBList.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"

ModuleInfo::ModuleInfo() {
    if (zeb::GlobalModuleInfo::instance().isInstalled()) {
        ZEB_ASSERT_FAILED();
        return;
    }
    m_installed = zeb::GlobalModuleInfo::instance().install(this);
}

ModuleInfo::~ModuleInfo() {
    if (m_installed) {
        zeb::GlobalModuleInfo::instance().uninstall(this);
    }
}

std::int32_t ModuleInfo::moduleCodeKey(std::int32_t hwUnit, std::int32_t node) {
    // Wrapping 32-bit arithmetic: node -1 gives negative keys.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(hwUnit) +
                                     static_cast<std::uint32_t>(node) * 65536u);
}

const std::vector<CanPrioData>& ModuleInfo::priorityList(std::int32_t net) const {
    if (net < 0 || net > 1) {
        ZEB_ASSERT_VALUE(net);
        return m_sparePriorities;
    }
    return m_priorities[net];
}

std::vector<CanPrioData>& ModuleInfo::priorityList(std::int32_t net) {
    if (net < 0 || net > 1) {
        ZEB_ASSERT_VALUE(net);
        m_sparePriorities.clear();
        return m_sparePriorities;
    }
    return m_priorities[net];
}

std::int32_t ModuleInfo::lookupValue(std::int32_t net, std::int32_t hwUnit) const {
    for (const CanPrioData& entry : priorityList(net)) {
        if (entry.hwUnit == hwUnit) {
            return entry.priority;
        }
    }
    ZEB_ASSERT_VALUE(hwUnit);
    return 0;
}

std::int32_t ModuleInfo::lookupKey(std::int32_t net, std::int32_t priority) const {
    for (const CanPrioData& entry : priorityList(net)) {
        if (entry.priority == priority) {
            return entry.hwUnit;
        }
    }
    ZEB_ASSERT_VALUE(priority);
    return -1;
}

bool ModuleInfo::listValues(std::int32_t net, ZEBList<std::int32_t>& units) const {
    units.clear();
    const auto& list = priorityList(net);
    for (const CanPrioData& entry : list) {
        units.pushBack(entry.hwUnit);
    }
    return !list.empty();
}

bool ModuleInfo::canPriorities(std::int32_t net, std::map<std::int32_t, std::int32_t>& priorities) const {
    const auto& list = priorityList(net);
    for (const CanPrioData& entry : list) {
        priorities[entry.hwUnit] = entry.priority;
    }
    return !list.empty();
}

const char* ModuleInfo::indexedName(std::int32_t hwUnit, std::int32_t node) const {
    auto it = m_moduleCodes.find(moduleCodeKey(hwUnit, node));
    return it != m_moduleCodes.end() ? it->second.c_str() : "";
}

const char* ModuleInfo::keyName(std::int32_t kind) const {
    auto it = m_kindNames.find(kind);
    return it != m_kindNames.end() ? it->second.c_str() : "UNKN";
}

namespace {
std::string shortText(const char* text) {
    if (text == nullptr) {
        return {};
    }
    return std::string(text, strnlen(text, ModuleInfo::kShortTextLength));
}
} // namespace

void ModuleInfo::setKeyName(std::int32_t kind, const char* name) {
    if (m_kindNames.find(kind) == m_kindNames.end() && m_kindNames.size() >= kKindNameCapacity) {
        ZEB_ASSERT_VALUE(kind);
        return;
    }
    m_kindNames[kind] = shortText(name);
}

void ModuleInfo::setIndexedName(std::int32_t hwUnit, std::int32_t node, const char* code) {
    const std::int32_t key = moduleCodeKey(hwUnit, node);
    if (m_moduleCodes.find(key) == m_moduleCodes.end() && m_moduleCodes.size() >= kModuleCodeCapacity) {
        ZEB_ASSERT_VALUE(key);
        return;
    }
    m_moduleCodes[key] = shortText(code);
}

bool ModuleInfo::findIndexedName(const char* code, ZEBList<std::int32_t>& keys) const {
    keys.clear();
    if (code == nullptr) {
        return false;
    }
    bool found = false;
    for (const auto& [key, text] : m_moduleCodes) {
        if (std::strncmp(text.c_str(), code, kShortTextLength) == 0) {
            keys.pushBack(key);
            found = true;
        }
    }
    return found;
}

namespace {
zeb::IModuleInfo& info() {
    return zeb::GlobalModuleInfo::instance().moduleInfo();
}
} // namespace

std::int32_t ownHwUnitNo() {
    return info().ownModuleNumber();
}
std::int32_t ownModuleKind() {
    return info().nodeKind();
}
std::int32_t ownModuleInstance() {
    return info().nodeNumber();
}
std::int32_t moduleKindOf(std::int32_t hwUnit) {
    return info().nodeKindOfModule(hwUnit);
}
std::int32_t moduleInstanceOf(std::int32_t hwUnit) {
    return info().nodeNumberOfModule(hwUnit);
}
std::int32_t hwUnitOf(std::int32_t kind, std::int32_t instance) {
    return info().nodeNumberOf(kind, instance);
}
const char* hwUnitName(std::int32_t hwUnit) {
    return info().moduleName(hwUnit);
}
const char* nodeName(std::int32_t hwUnit) {
    return info().typeName(hwUnit);
}
const char* ownNodeName() {
    return info().ownTypeName();
}
const char* ownTitle() {
    return info().boomName();
}
std::int32_t canPriority(std::int32_t net, std::int32_t hwUnit) {
    return info().lookupValue(net, hwUnit);
}
std::int32_t hwUnitOfPriority(std::int32_t net, std::int32_t priority) {
    return info().lookupKey(net, priority);
}
const char* moduleCode(std::int32_t hwUnit, std::int32_t node) {
    return info().indexedName(hwUnit, node);
}
std::int32_t ownBoomIndex() {
    return info().ownDatabaseUnit();
}
bool isDisplayOrCci() {
    return info().isDatabaseClient();
}
const char* centralNetName() {
    return info().mainName();
}
const char* localNetName(std::int32_t hwUnit) {
    return info().boomFolderName(hwUnit);
}
const char* ownLocalNetName() {
    return info().ownBoomFolderName();
}
std::int32_t hwUnitOfNodeName(const char* name) {
    return info().inputNumber(name);
}
const char* kindName(std::int32_t kind) {
    return info().keyName(kind);
}
std::int32_t hwUnitOfName(const char* name) {
    return info().numberOfName(name);
}
