#include "Base/Base/Source/console/BaseConsoleCommander.h"

#include <cstring>
#include <string>

#include "Base/Base/Source/ModuleInfo.h"
#include "Base/Base/Source/console/ConsoleOutput.h"

namespace {

struct CommandName {
    std::int32_t code;
    const char* name;
};

// Registration order is the order of the help output.
constexpr CommandName kCommands[] = {
    {0, "ccanlogon"},
    {1, "ccanlogoff"},
    {2, "lcanlogon"},
    {3, "lcanlogoff"},
    {0, "cc+"},
    {1, "cc-"},
    {2, "lc+"},
    {3, "lc-"},
    {4, "cantofileon"},
    {5, "cantofileoff"},
    {6, "help"},
    {6, "?"},
    {7, "meminfo"},
    {8, "dbload"},
    {9, "dbsave"},
    {10, "ccall"},
    {11, "lcall"},
    {12, "ccadd"},
    {13, "lcadd"},
    {14, "nvbankinfo"},
    {15, "setDbValue"},
    {16, "getDbValue"},
    {17, "reportevent"},
    {18, "taskprio"},
    {19, "enablecan"},
    {20, "disablecan"},
    {21, "setdbhead"},
    {22, "getdbhead"},
    {23, "maindisksize"},
    {24, "slot1disksize"},
    {25, "slot2disksize"},
    {62, "datadisksize"},
    {26, "mainfreesize"},
    {27, "slot1freesize"},
    {28, "slot2freesize"},
    {61, "datafreesize"},
    {29, "blockcanid"},
    {30, "unblockcanid"},
    {31, "saveiotable"},
    {32, "savemboxinfo"},
    {33, "stacksize"},
    {34, "assert"},
    {35, "asserti"},
    {36, "asserts"},
    {37, "timetag"},
    {38, "timetags"},
    {39, "savedbtable"},
    {40, "savebindbtable"},
    {41, "savetimers"},
    {42, "mkdir"},
    {43, "storage"},
    {44, "type"},
    {45, "dir"},
    {46, "del"},
    {47, "copy"},
    {48, "ren"},
    {49, "isreadonly"},
    {50, "setreadonly"},
    {51, "setreadwrite"},
    {52, "rmdir"},
    {53, "ppmap"},
    {54, "ppmaptofile"},
    {55, "pmserver"},
    {56, "settaskprio"},
    {57, "settaskpriobyname"},
    {58, "showacl"},
    {59, "setled"},
    {60, "settext"},
    {63, "setbacklight"},
    {64, "dbperftest"},
    {65, "setlabel"},
    {66, "getlabel"},
    {67, "formatdisk"},
    {68, "getconfig"},
    {69, "saveassert"},
    {70, "getcrash"},
    {71, "dumpcrash"},
    {72, "clearcrash"},
    {73, "ldir"},
    {74, "lcopy"},
    {75, "lcopydir"},
    {76, "lrmdir"},
    {77, "getfile"},
    {78, "putfile"},
    {79, "bcfile"},
    {80, "devlogitem"},
    {81, "filesizemd"},
    {82, "filesizes1"},
    {83, "filesizes2"},
    {84, "filesizedd"},
    {85, "dumpcanlog"},
    {86, "getfiletimec"},
    {87, "getfiletimee"},
    {88, "setfiletimec"},
    {89, "setfiletimee"},
    {90, "exporttrace"},
    {91, "dumptrace"},
    {92, "settracesize"},
    {93, "gethandleinfo"},
    {94, "createtarball"},
};

} // namespace

BaseConsoleCommander::BaseConsoleCommander() : m_currentModule(ownHwUnitNo()) {
    m_fileInfo = ZEBFileInfo(FT_DISK, DP_MAIN, ZEBString(""), FF_ST, false);
    registerCommands();
}

void BaseConsoleCommander::registerCommands() {
    for (const CommandName& command : kCommands) {
        addCommand(command.code, command.name);
    }
}

bool BaseConsoleCommander::runConsoleCommand() {
    const std::int32_t code = currentCode();
    if (code < 0 || code > kLastCode) {
        return false;
    }
    if (code == 43) {
        // "storage": the default module of the file commands and dump copies.
        const char* name = textArgument(1);
        if (*name != '\0') {
            const std::int32_t module = moduleOfName(name);
            if (module == -1) {
                consolePrint("Wrong module name");
            } else {
                m_currentModule = module;
            }
        }
        return true;
    }
    if (runFileCommand(code) || runDataBaseCommand(code) || runLogCommand(code)) {
        return true;
    }
    runDiagnosticCommand(code);
    return true;
}

std::int32_t BaseConsoleCommander::moduleOfName(const char* text) const {
    if (text == nullptr || *text == '\0') {
        return m_currentModule;
    }
    return hwUnitOfNodeName(text);
}

std::int32_t BaseConsoleCommander::diskOfName(const char* text) {
    static const struct {
        const char* name;
        std::int32_t disk;
    } kDisks[] = {{"SLOT1", 2}, {"SLOT2", 3}, {"MAIN", 1}, {"RAM", 0}, {"DATA", 4}};
    for (const auto& disk : kDisks) {
        if (std::strcmp(text, disk.name) == 0) {
            return disk.disk;
        }
    }
    consolePrint("No slot name or illegal slot name");
    return 0;
}

bool BaseConsoleCommander::parseConsolePath(const char* text, ConsolePath& record) {
    std::string path = text != nullptr ? text : "";
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    if (path.find("-HELP") != std::string::npos) {
        consolePrint("Syntax: command Module\\\\DiskPath\\FileName");
        consolePrint("Example: dir BO_1\\\\MAIN\\Disp.rtb");
        return false;
    }
    std::size_t position = 0;
    const std::size_t doubled = path.find("\\\\");
    if (doubled != std::string::npos) {
        record.module = moduleOfName(path.substr(0, doubled).c_str());
        position = doubled + 2;
    }
    const std::size_t single = path.find('\\', position);
    if (single != std::string::npos) {
        const std::string disk = path.substr(position, single - position);
        record.ram = disk == "RAM";
        record.disk = diskOfName(disk.c_str());
        position = single + 1;
    }
    record.path = path.substr(position).c_str();
    return true;
}

ZEBFileInfo BaseConsoleCommander::fileInfoOf(const ConsolePath& record, bool honourRam) {
    if ((honourRam && record.ram) || record.disk <= 0 || record.disk > 4) {
        return ZEBFileInfo(FT_RAM, DP_NONE, record.path, FF_ST, false);
    }
    return ZEBFileInfo(FT_DISK, static_cast<DiskPath>(record.disk), record.path, FF_ST, false);
}

bool BaseConsoleCommander::pathAllowed(const ConsolePath& record) {
    // The file layer decides what stays inside a disk folder; the same rule holds for paths
    // sent to another module and for RAM-disk names.
    ZEBFileInfo check(FT_DISK, DP_MAIN, record.path, FF_ST, false);
    ZEBString full;
    if (!check.fullPath(full, false)) {
        consolePrint("ERROR: Path not allowed (%s): paths stay inside the disk folders", record.path.text());
        return false;
    }
    return true;
}
