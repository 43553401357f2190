#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBBasic/Source/ZEBString.h"

namespace zeb {
class IModuleInfo;
}
namespace zeb::can_open {
class CanOpenClientDictionary;
}
class IKeyMap;
class IMailDataExtract;
class BaseModuleInfo;

// What a node hands its keyboard, logs and GUI at start: made in step 9, used in 11 and 12.
class BAS_DispStartData {
public:
    // A null name keeps "_KVT_"; a null size list keeps it empty.
    BAS_DispStartData(std::int32_t loadSaveFlag, IKeyMap* keyMap, const char* name,
                      IMailDataExtract* extractor, std::int32_t developerLogChannels,
                      const std::vector<std::int32_t>* developerLogSizes);
    virtual ~BAS_DispStartData() = default;
    virtual void copyName(ZEBString& out) const { out = m_name; }

    std::int32_t m_first = 2;
    std::int32_t m_second = -1;
    std::vector<std::int32_t> m_developerLogSizes;
    std::int32_t m_loadSaveFlag;
    IKeyMap* m_keyMap;
    IMailDataExtract* m_mailDataExtract;
    std::int32_t m_developerLogChannels;
    ZEBString m_name;
};

// The start-up object of a node program: `run` calls the numbered start-up steps in their
// fixed order inside one exception guard. Applications override the empty steps.
class BaseInitBase {
public:
    // moduleKind: 0 application node, 1 display node. argv[1] is the module number.
    BaseInitBase(std::int32_t moduleKind, int argc, char** argv);
    virtual ~BaseInitBase();
    BaseInitBase(const BaseInitBase&) = delete;
    BaseInitBase& operator=(const BaseInitBase&) = delete;

    // Steps 0, 2, 3, 5, 7, 9, 11, 13, 15 and 17; returns only if step 17 returns.
    int run();

    virtual void startRuntime(const std::uint32_t* can0, const std::uint32_t* can1);
    virtual void initCan(const std::uint32_t* can0, const std::uint32_t* can1);
    virtual void appPreInit() {}
    virtual void startSystem(std::int32_t persistentVersion, bool starterFlag,
                             std::int32_t persistentOption) = 0;
    virtual void systemConfigured() {}
    virtual void registerTables() {}
    virtual void preDataBase() {}
    virtual void startDataBase() = 0;
    virtual void postDataBase() {}
    virtual void createDisplayStartData();
    virtual void preMainStart() {}
    virtual void mainStart(BAS_DispStartData* startData) = 0;
    virtual void postMainStart(BAS_DispStartData* /*startData*/) {}
    virtual void createAppProcesses() {}
    virtual void prePreStart() {}
    virtual void preStart(const ProcessIdent& reportSender) = 0;
    virtual void postPreStart() {}
    virtual int idleForever();
    virtual void preRunStarted() {}
    virtual void runStarted() { preRunStarted(); }

    void setNetworkControlFlag(bool on) { m_networkControlFlag = on; }
    bool networkControlFlag() const { return m_networkControlFlag; }
    void traceStartUp(const char* text);

protected:
    std::int32_t m_panelType = 0;
    ZEBString m_versionText;
    bool m_createCanNet0 = true;
    bool m_createCanNet1 = false;
    ProcessIdent* m_pReportSender = nullptr;
    std::int32_t m_persistentVersion = 0;
    std::int32_t m_persistentOption = -1;
    BAS_DispStartData* m_pDispStartData = nullptr;
    zeb::IModuleInfo* m_pModuleInfo = nullptr;
    bool m_starterFlag = false;
    std::int32_t m_consoleRows = 0;
    bool m_singleModule = false;
    bool m_networkControlFlag = false;
    bool m_traceStartUp = false;

private:
    std::unique_ptr<BaseModuleInfo> m_moduleInfoTable;
};

// The framework start-up of a node: system start, data base, base processes, pre-start.
class BaseInit : public BaseInitBase {
public:
    BaseInit(std::int32_t moduleKind, int argc, char** argv);

    void startSystem(std::int32_t persistentVersion, bool starterFlag,
                     std::int32_t persistentOption) override;
    void startDataBase() override;
    void mainStart(BAS_DispStartData* startData) override;
    void preStart(const ProcessIdent& reportSender) override;
    void runStarted() override;
    virtual void startNetwork();
    // Process mail between the nodes of the system; once per program.
    void startProcessMail();

    const std::vector<std::int32_t>& hwModules() const { return m_hwModules; }

protected:
    // Step 3 after the configuration: the panel map of m_panelType, the key/LED kind and
    // the map's initialisation.
    void setUpOperatorPanel();
    // Step 11: the developer log and the assert log in the form the network settings ask.
    void startDeveloperLog(const BAS_DispStartData& startData);
    void startAssertLog();

    std::vector<std::int32_t> m_hwModules;
};

// The function-block transfers of the I/O modules (put, get and version, on either net) as
// SDO client entries, in the order the client dictionary keeps them.
void registerFunctionBlockTransfers(zeb::can_open::CanOpenClientDictionary& dictionary);

// The module number of a node program's command line (its first argument); 0 when missing.
std::int32_t moduleNumberOfCommandLine(int argc, char** argv);
