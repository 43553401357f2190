#pragma once

#include <cstdint>

#include "Base/Base/Source/console/ConsoleCommander.h"
#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBGeneral/Source/ZEBFileInfo.h"

// A path typed on the console: Module\\Disk\Path, both prefixes optional.
struct ConsolePath {
    ZEBString path{"*.*"};
    std::int32_t disk = 1; // 0 RAM, 1 MAIN, 2 SLOT1, 3 SLOT2, 4 DATA
    std::int32_t module = -1;
    bool ram = false;

    bool operator==(const ConsolePath& other) const {
        return path == other.path && disk == other.disk && module == other.module && ram == other.ram;
    }
};

// The framework's own console commands: files and disks, the parameter database, the CAN
// log, logs and assertions, the crash text, processes and diagnostic dumps. One per node.
class BaseConsoleCommander : public ConsoleCommander {
public:
    static constexpr std::int32_t kLastCode = 94;

    BaseConsoleCommander();

    bool runConsoleCommand() override;

    // Fills the record from the text on top of its defaults; false (after the syntax lines)
    // for a help request.
    bool parseConsolePath(const char* text, ConsolePath& record);
    // The current module for an empty text, else the unit of a node name (-1 unknown).
    std::int32_t moduleOfName(const char* text) const;
    // Exact upper-case disk names; anything else is reported and gives 0 (the RAM disk).
    static std::int32_t diskOfName(const char* text);

    std::int32_t currentModule() const { return m_currentModule; }

    // The descriptor of a record: the RAM disk for disk 0 or the RAM flag, else that disk.
    static ZEBFileInfo fileInfoOf(const ConsolePath& record, bool honourRam = true);
    // Whether the record's path stays inside the disk's folder; prints the refusal when not.
    static bool pathAllowed(const ConsolePath& record);

private:
    void registerCommands();

    // Command groups.
    bool runFileCommand(std::int32_t code);
    bool runDataBaseCommand(std::int32_t code);
    bool runLogCommand(std::int32_t code);
    bool runDiagnosticCommand(std::int32_t code);

    // Files and disks.
    void dir();
    void type();
    void singlePathCommand(std::int32_t code);
    void copyOrRename(bool copy);
    void fileTransfer(bool get);
    void broadcastFile();
    // overCan: the "c" forms, which reach another module through the CAN file handler.
    void fileTimes(bool set, bool overCan);
    void localDir();
    void localCopy(bool directory);
    void localRemoveDirectory();
    void createTarball();
    void diskSize(std::int32_t disk, int what);
    void label(std::int32_t code);
    // Reads the second path on top of the first; false when either is a help request.
    bool parseTwoPaths(const char* first, const char* second, std::int32_t defaultModule, ConsolePath& a,
                       ConsolePath& b);
    // Copies a RAM-disk file to SLOT1\<own module name>\ on the current module.
    void copyToCurrentModule(const char* ramName);

    // Database.
    void getDbValue();
    void setDbValue();
    void dbHead(bool set);
    void saveDbTable(bool binary);
    void dbPerfTest();

    // Diagnostics.
    void taskPrio();
    void stackSize();
    void writeSlot1Dump(const char* fileName, int what);
    void printRamFile(const char* ramName);
    void saveTimers();
    void getConfig();
    void memInfo();
    void getCrash();
    void dumpCrash();
    void saveAssertLog();
    void dumpCanLog();
    void nvBankInfo();
    void keyLedCommand(std::int32_t code);

    ZEBFileInfo m_fileInfo;
    std::int32_t m_currentModule;
};
