#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Base/Base/Source/ModuleInfo.h"

// The rig's hardware-module table and the node's own identity: every hardware unit with its
// module kind, instance, names and CAN priorities, the module codes and the simulated CAN
// nets. Built once at the start of a node program and read without locks afterwards.
class BaseModuleInfo : public ModuleInfo {
public:
    static constexpr std::int32_t kKindApp = 0;
    static constexpr std::int32_t kKindDisp = 1;
    static constexpr std::int32_t kKindCci = 6;
    static constexpr std::int32_t kKindSpecial = 7;

    // ownKind: 0 for the rig application, 1 for the display, 6 for the ZEV node, 7 special.
    // moduleNumber: the command line's module number; its lowest three bits give the
    // instance, 256 and above selects the remote CAN-net variant. argv (optional) is the
    // command line, searched for "-cannet" followed by 1..4.
    BaseModuleInfo(std::int32_t ownKind, std::int32_t moduleNumber, int argc = 0,
                   const char* const* argv = nullptr);

    // A tool's guess of the node kind of a module number: display for a low byte of 10..13.
    static std::int32_t kindOfModuleNumber(std::int32_t moduleNumber);

    std::int32_t netVariant() const { return m_netVariant; }
    std::int32_t ownInstance() const { return m_ownInstance; }

    // hwUnitName: short name; "UNKN" for a unit without one.
    const char* moduleName(std::int32_t hwUnit) const override;
    // ownModuleKind / ownModuleInstance / ownHwUnitNo.
    std::int32_t nodeKind() const override { return m_ownKind; }
    std::int32_t nodeNumber() const override { return m_ownInstance; }
    std::int32_t ownModuleNumber() const override { return m_ownHwUnit; }
    // moduleInstanceOf: -1 for a unit outside the table.
    std::int32_t nodeNumberOfModule(std::int32_t hwUnit) const override;
    // ownBoomIndex: 0 on a display or the ZEV, else the own instance.
    std::int32_t ownDatabaseUnit() const override;
    // isDisplayOrCci.
    bool isDatabaseClient() const override;
    // ownNodeName.
    const char* ownTypeName() const override;
    // hwUnitOf: kind 6 forces instance 0; none: assertions, -1.
    std::int32_t nodeNumberOf(std::int32_t kind, std::int32_t instance) const override;
    // moduleKindOf: -1 for a unit outside the table.
    std::int32_t nodeKindOfModule(std::int32_t hwUnit) const override;
    // ownTitle.
    const char* boomName() const override;
    // nodeName: "UNKN" for a unit that runs no node program.
    const char* typeName(std::int32_t hwUnit) const override;
    // centralNetName.
    const char* mainName() const override;
    // localNetName: "UNKNOWN" with an assertion for a unit without a local net.
    const char* boomFolderName(std::int32_t hwUnit) const override;
    // ownLocalNetName.
    const char* ownBoomFolderName() const override;
    // hwUnitOfNodeName: "BO_1".."BO_4", "CC_I", "DI_1".."DI_3"; else -1.
    std::int32_t inputNumber(const char* name) const override;
    // hwUnitOfName: by the unit-table name; -1 when none.
    std::int32_t numberOfName(const char* name) const override;

private:
    struct UnitRecord {
        std::int32_t kind;
        std::int32_t instance;
    };

    void setIdentity(std::int32_t ownKind, std::int32_t candidate);
    void buildModuleTable();

    std::int32_t m_netVariant = 0;
    std::map<std::int32_t, UnitRecord> m_units;
    std::map<std::int32_t, std::string> m_unitNames;
    std::map<std::int32_t, std::string> m_tableNames;
};
