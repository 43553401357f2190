#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/DefaultModuleInfo.h"

// One entry of a CAN priority list: the hardware unit and its 7-bit priority on that net
// (lower numbers are the higher priorities).
struct CanPrioData {
    std::int32_t hwUnit;
    std::int32_t priority;
};

// The part of the node's module information that does not depend on the rig's table: the two
// CAN priority lists (central net 0, local net 1), the module codes and the kind names.
// Constructing one installs it as the node's module information unless one is installed
// already (then an assertion, and this one stays out of force).
class ModuleInfo : public zeb::DefaultModuleInfo {
public:
    static constexpr int kModuleCodeCapacity = 300;
    static constexpr int kKindNameCapacity = 30;
    // Stored texts keep at most this many characters.
    static constexpr std::size_t kShortTextLength = 7;

    ModuleInfo();
    ~ModuleInfo() override;
    ModuleInfo(const ModuleInfo&) = delete;
    ModuleInfo& operator=(const ModuleInfo&) = delete;

    bool isInstalled() const { return m_installed; }

    // canPriority: first entry of the net's list for the unit; none: assertion, 0.
    std::int32_t lookupValue(std::int32_t net, std::int32_t hwUnit) const override;
    // moduleCode: the code under unit + node x 65536; "" when none.
    const char* indexedName(std::int32_t hwUnit, std::int32_t node) const override;
    // hwUnitOfPriority: first entry of the net's list with the priority; none: assertion, -1.
    std::int32_t lookupKey(std::int32_t net, std::int32_t priority) const override;
    // The units of the net's list in list order; true when it is not empty.
    bool listValues(std::int32_t net, ZEBList<std::int32_t>& units) const override;
    // kindName: "UNKN" for a kind without a name.
    const char* keyName(std::int32_t kind) const override;
    void setKeyName(std::int32_t kind, const char* name) override;
    void setIndexedName(std::int32_t hwUnit, std::int32_t node, const char* code) override;
    // findModuleCode: every combined key whose code matches the text's first 7 characters,
    // ascending.
    bool findIndexedName(const char* code, ZEBList<std::int32_t>& keys) const override;

    // canPriorities: map[unit] = priority for every entry of the net's list; true when the
    // list is not empty.
    bool canPriorities(std::int32_t net, std::map<std::int32_t, std::int32_t>& priorities) const;

    // The combined key of the module-code table, in 32-bit signed arithmetic.
    static std::int32_t moduleCodeKey(std::int32_t hwUnit, std::int32_t node);

protected:
    // The list of a net; a net outside 0..1 is an assertion and gives the empty spare list.
    const std::vector<CanPrioData>& priorityList(std::int32_t net) const;
    std::vector<CanPrioData>& priorityList(std::int32_t net);

    std::int32_t m_ownHwUnit = -1;
    std::int32_t m_ownKind = -1;
    std::int32_t m_ownInstance = -1;

private:
    std::vector<CanPrioData> m_priorities[2];
    std::vector<CanPrioData> m_sparePriorities;
    std::map<std::int32_t, std::string> m_moduleCodes;
    std::map<std::int32_t, std::string> m_kindNames;
    bool m_installed = false;
};

// The node's own identity and the rig's module table, forwarded to the installed module
// information (the default one answers "", 0 or -1 until a node installs its own).
std::int32_t ownHwUnitNo();
std::int32_t ownModuleKind();
std::int32_t ownModuleInstance();
std::int32_t moduleKindOf(std::int32_t hwUnit);
std::int32_t moduleInstanceOf(std::int32_t hwUnit);
std::int32_t hwUnitOf(std::int32_t kind, std::int32_t instance);
const char* hwUnitName(std::int32_t hwUnit);
const char* nodeName(std::int32_t hwUnit);
const char* ownNodeName();
const char* ownTitle();
std::int32_t canPriority(std::int32_t net, std::int32_t hwUnit);
std::int32_t hwUnitOfPriority(std::int32_t net, std::int32_t priority);
const char* moduleCode(std::int32_t hwUnit, std::int32_t node);
std::int32_t ownBoomIndex();
bool isDisplayOrCci();
const char* centralNetName();
const char* localNetName(std::int32_t hwUnit);
const char* ownLocalNetName();
std::int32_t hwUnitOfNodeName(const char* name);
const char* kindName(std::int32_t kind);
std::int32_t hwUnitOfName(const char* name);
