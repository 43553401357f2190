#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "Base/Base/Source/Configuration.h"

template <class T> class ZEBList;

// A part record of the system configuration: module entries read from the same file, with
// unit tables (hardware unit -> entry) per boom and, for some, for the central bus.
class SystemConfigurationPart : public Configuration {
public:
    SystemConfigurationPart(std::int32_t recordId, std::int32_t entryCount);

    // Sets the entry of the unit in the boom's table (-1: central table) to -1 when it is
    // not 0. Refused (assertion) once the configuration is complete unless forced.
    void disableUnit(std::int32_t hwUnit, std::int32_t boom, bool force);
    // Appends the module indexes 0..count-1 of entries first..first+count-1 whose value is
    // greater than 0; gives the list's count.
    int collectPresent(std::int32_t first, std::int32_t count, ZEBList<std::int32_t>& list) const;
    bool hasCentralTable() const { return !m_central.empty(); }

protected:
    // Maps units first..first+count-1 to entries firstEntry.. in the table of the boom
    // (-1: central).
    void mapUnits(std::int32_t boom, std::int32_t firstUnit, std::int32_t count, std::int32_t firstEntry);
    void checkBudget();

private:
    std::map<std::int32_t, std::int32_t> m_boomTables[4];
    std::map<std::int32_t, std::int32_t> m_central;
};

// The module keys of the liveness test: low 16 bits the unit, high 16 bits the instance
// (boom 0..3, 0xFFFF for a node or a central module).
using UnitAliveQuery = bool (*)(std::uint32_t moduleKey);
void setUnitAliveQuery(UnitAliveQuery query);

// Which units and modules the rig has: read from SYSCONF.TXT, exchanged between nodes,
// narrowed during start-up to the units that reported alive.
class SystemConfiguration : public Configuration {
public:
    static constexpr std::int32_t kRecordId = 171;
    enum SystemParam {
        DISP_1,
        DISP_2,
        DISP_3,
        OP_1,
        OP_2,
        OP_3,
        CCI_1,
        PCCARD_ON_APP,
        BOOM_1,
        BOOM_2,
        BOOM_3,
        BOOM_4,
        CENTRAL_IO_1,
        CENTRAL_IO_2,
        CENTRAL_IO_3,
        CENTRAL_IO_4,
        CENTRAL_RES_1,
        CENTRAL_RES_2,
        CENTRAL_RES_3,
        CENTRAL_RES_4,
        OPXL_1,
        OPXL_2,
        OPXL_3,
        OPXR_1,
        OPXR_2,
        OPXR_3,
        CENTRAL_MU_1,
        CENTRAL_MUT2_1,
        CENTRAL_MUT2_2,
        SYSTEM_PARAM_COUNT
    };

    SystemConfiguration();
    ~SystemConfiguration() override;
    // Created on first use under the singleton lock.
    static SystemConfiguration& instance();

    void markReady() override;
    void restoreDefaults() override;

    SystemConfigurationPart& part(int number);

    bool isPcCardOnApp() const;
    bool isBoomConfigured(std::int32_t boom) const;
    bool isBoomPresent(std::int32_t boom) const;
    bool isDisplayConfigured(std::int32_t display) const;
    bool isDisplayPresent(std::int32_t display) const;
    bool isCciConfigured() const;
    bool isCciPresent() const;
    std::uint8_t machineType() const;
    bool isHwUnitAlive(std::int32_t hwUnit) const;

    int collectPresentBooms(ZEBList<std::int32_t>& list) const;
    int collectBoomModules(ZEBList<std::int32_t>& list) const;
    int collectPresentDisplays(ZEBList<std::int32_t>& list) const;
    int collectPresentOpPanels(ZEBList<std::int32_t>& list) const;
    int collectPresentOpxlPanels(ZEBList<std::int32_t>& list) const;
    int collectPresentOpxrPanels(ZEBList<std::int32_t>& list) const;
    int collectCentralIoModules(ZEBList<std::int32_t>& list) const;
    int collectCentralResModules(ZEBList<std::int32_t>& list) const;
    int collectCentralMuModules(ZEBList<std::int32_t>& list) const;
    int collectCentralMuT2Modules(ZEBList<std::int32_t>& list) const;
    int collectCentralIoT2Modules(ZEBList<std::int32_t>& list) const;
    int collectCentralDecT2Modules(ZEBList<std::int32_t>& list) const;
    int collectCentralDecT3Modules(ZEBList<std::int32_t>& list) const;
    int collectDccmOnApp(ZEBList<std::int32_t>& list) const;
    int collectBoomIoModules(std::int32_t boom, ZEBList<std::int32_t>& list) const;
    int collectBoomResModules(std::int32_t boom, ZEBList<std::int32_t>& list) const;
    int collectBoomDecModules(std::int32_t boom, ZEBList<std::int32_t>& list) const;
    int collectBoomIoT2Modules(std::int32_t boom, ZEBList<std::int32_t>& list) const;
    int collectBoomDecT2Modules(std::int32_t boom, ZEBList<std::int32_t>& list) const;
    int collectBoomDecT3Modules(std::int32_t boom, ZEBList<std::int32_t>& list) const;
    // The display's two extra queries on part record 2.
    int collectCciIoModules(ZEBList<std::int32_t>& list) const;
    int collectCciResModules(ZEBList<std::int32_t>& list) const;

    int listAllNodeUnits(ZEBList<std::int32_t>& list) const;
    int collectPresentNodeUnits(ZEBList<std::int32_t>& list) const;
    int collectCentralUnits(ZEBList<std::int32_t>& list) const;
    int collectBoomUnits(std::int32_t boom, ZEBList<std::int32_t>& list) const;

    bool allConfiguredUnitsAlive() const;

    void disableDisplay(std::int32_t display, bool force = false);
    void disableCci(bool force = false);
    void disableBoom(std::int32_t boom, bool force = false);
    void disableUnit(std::int32_t hwUnit, std::int32_t boom, bool force);

private:
    int collect(std::int32_t first, std::int32_t count, ZEBList<std::int32_t>& list) const;
    int collectBoom(int partNumber, std::int32_t boom, std::int32_t first, std::int32_t stride,
                    std::int32_t count, ZEBList<std::int32_t>& list) const;
    // Sets the entry to -1 when it is not 0.
    void disableEntry(std::int32_t index);

    std::unique_ptr<SystemConfigurationPart> m_parts[5];
    std::map<std::int32_t, std::int32_t> m_unitTable;
};

class SerialNoConf : public Configuration {
public:
    static constexpr std::int32_t kRecordId = 172;
    SerialNoConf();
    static SerialNoConf& instance();

    std::int32_t serialNumberHigh() const { return value(0); }
    std::int32_t serialNumberLow() const { return value(1); }
    // "%04d%06d".
    ZEBString serialNumberText() const;
    // "%04d %04d %02d" of high, low / 100, low % 100.
    ZEBString formatSerialNumber() const;

    void writeToFile(std::vector<std::string>& lines) override;
};
