#include <cstdlib>
#include <string>
#include <vector>

#include "Base/Base/Source/Configuration.h"
#include "Base/Base/Source/IKeyLed.h"
#include "Base/Base/Source/ModuleInfo.h"
#include "Base/Base/Source/console/BaseConsoleCommander.h"
#include "Base/Base/Source/console/ConsoleOutput.h"
#include "Base/Hw/Posix/Mailbox.h"
#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBBasic/Source/ZEBText.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/ProcessMap.h"
#include "Base/ZEBGeneral/Source/ZEBDiskFile.h"
#include "Base/ZEBGeneral/Source/ZEBRamFile.h"
#include "Base/ZEBGeneral/Source/ZEBTimer.h"
#include "Base/ZEBGeneral/Source/memory/GlobalNvRam.h"

namespace {

// Lines written to it are printed on the console.
class ConsoleLineText : public WriteOnlyText {
public:
    bool writeLine(const ZEBString& text, bool newline) override { return writeText(text.text(), newline); }
    bool writeText(const char* text, bool newline) override {
        m_line += text;
        if (newline) {
            flushLine();
        }
        return true;
    }
    bool writeChar(int c) override {
        if (c == '\n') {
            flushLine();
        } else {
            m_line += static_cast<char>(c);
        }
        return true;
    }
    ~ConsoleLineText() override {
        if (!m_line.empty()) {
            flushLine();
        }
    }

private:
    void flushLine() {
        consolePrint("%s", m_line.c_str());
        m_line.clear();
    }
    std::string m_line;
};

enum SlotDump { kTaskPrio, kMailboxes, kProcessMap };

// The console's message width, of which the NV-RAM summary keeps 10 free.
constexpr int kSummaryWidth = 75;

} // namespace

void BaseConsoleCommander::printRamFile(const char* ramName) {
    ZEBRamFile file(ramName);
    if (file.open(1)) {
        ZEBString line;
        while (file.readLine(line, false)) {
            consolePrint("%s", line.text());
        }
        file.close();
    }
    file.remove();
}

void BaseConsoleCommander::writeSlot1Dump(const char* fileName, int what) {
    ZEBDiskFile file(ZEBFileInfo(FT_DISK, DP_SLOT1, ZEBString(fileName), FF_ST, false));
    if (!file.open(2)) {
        return;
    }
    switch (what) {
    case kTaskPrio:
        oshPrintProcessList(&file, true);
        break;
    case kMailboxes:
        oshPrintMailboxes(file);
        break;
    default:
        ProcessMap::instance()->printTo(file);
        break;
    }
    file.close();
}

void BaseConsoleCommander::taskPrio() {
    writeSlot1Dump("TASKPRIO.TXT", kTaskPrio);
    {
        ZEBRamFile file("TaskPrio.Pri");
        if (file.open(2)) {
            oshPrintProcessList(&file, false);
            file.close();
        }
    }
    printRamFile("TaskPrio.Pri");
}

void BaseConsoleCommander::stackSize() {
    {
        ZEBRamFile file("StackSize.StackSize");
        if (file.open(2)) {
            oshPrintStackReport(&file, false);
            file.close();
        }
    }
    printRamFile("StackSize.StackSize");
}

void BaseConsoleCommander::saveTimers() {
    {
        ZEBRamFile file("RFCtimers.txt");
        if (file.open(2)) {
            printAll(file);
            file.close();
        }
    }
    copyToCurrentModule("RFCtimers.txt");
    ZEBRamFile("RFCtimers.txt").remove();
}

void BaseConsoleCommander::getConfig() {
    std::vector<std::string> lines;
    listAllConfigurations(lines);
    for (const std::string& line : lines) {
        consolePrint("%s", line.c_str());
    }
}

void BaseConsoleCommander::memInfo() {
    OSH_MemoryStatus status{};
    oshMemoryStatus(status);
    consolePrint("load %ld", static_cast<long>(status.memoryLoad));
    consolePrint("Ava ph %ld", static_cast<long>(status.availablePhysical));
    consolePrint("Tot ph %ld", static_cast<long>(status.totalPhysical));
}

void BaseConsoleCommander::nvBankInfo() {
    std::vector<std::string> lines;
    GlobalNvRam::instance().nvRam().allocationSummary(lines, kSummaryWidth);
    for (const std::string& line : lines) {
        consolePrint("%s", line.c_str());
    }
}

void BaseConsoleCommander::keyLedCommand(std::int32_t code) {
    const bool setLed = code == 59;
    ensureKeyLedDriver();
    if (setLed && (numericArgument(1) < 0 || numericArgument(1) > 4)) {
        consolePrint("setled setType keyId allocHwUnit");
        consolePrint("setType: 0=off, 1=flash low, 2=flash medium, 3=flash high, 4=on");
        return;
    }
    // The panel layer's LED and text functions come with the I/O layer: until then no panel
    // is reached, whether a driver exists or not.
    consolePrint(setLed ? "Key/LED driver not available" : "SetText ERROR");
}

bool BaseConsoleCommander::runDiagnosticCommand(std::int32_t code) {
    switch (code) {
    case 6:
        printHelp();
        return true;
    case 7:
        memInfo();
        return true;
    case 14:
        nvBankInfo();
        return true;
    case 18:
        taskPrio();
        return true;
    case 31:
        consolePrint("I/O table not available");
        return true;
    case 32:
        writeSlot1Dump("MBoxInfo.txt", kMailboxes);
        return true;
    case 33:
        stackSize();
        return true;
    case 41:
        saveTimers();
        return true;
    case 53: {
        ConsoleLineText out;
        ProcessMap::instance()->printTo(out);
        return true;
    }
    case 54:
        writeSlot1Dump("ProcessMap.txt", kProcessMap);
        return true;
    case 55:
        MailServer::instance()->dump();
        return true;
    case 56: {
        const std::int32_t index = numericArgument(1);
        if (index >= 1 && index <= oshProcessCount()) {
            oshSetProcessPriority(index, numericArgument(2));
        }
        return true;
    }
    case 57: {
        std::string name = textArgument(1);
        name = name.substr(0, 64);
        oshSetPriorityByName(name.c_str(), static_cast<int>(std::atol(textArgument(2))));
        return true;
    }
    case 59:
    case 60:
        keyLedCommand(code);
        return true;
    case 68:
        getConfig();
        return true;
    case 93:
        consolePrint("freeHandles:%d, freeObjects:%d, freeTypes:%d", 350, 350, 32);
        return true;
    default:
        // "showacl", "setbacklight": nothing to do on this platform.
        return true;
    }
}
