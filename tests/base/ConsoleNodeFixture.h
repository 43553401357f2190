#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Base/Base/Source/BaseModuleInfo.h"
#include "Base/Base/Source/console/BaseConsoleCommander.h"
#include "Base/Base/Source/console/ConsoleOutput.h"
#include "Base/ZEBBasic/Source/memory/BufferMemoryDevice.h"
#include "Base/ZEBBasic/Source/memory/CrashDump.h"
#include "Base/ZEBBasic/Source/memory/DummyMemory.h"
#include "Base/ZEBGeneral/Source/DataBaseItemIds.h"
#include "Base/ZEBGeneral/Source/DataBaseTable.h"
#include "Base/ZEBGeneral/Source/DataBaseTableItem.h"
#include "Base/ZEBGeneral/Source/GlobalDataBaseFactory.h"
#include "Base/ZEBGeneral/Source/IDisk.h"
#include "tests/base/ConsoleTestSupport.h"
#include "tests/support/DataBaseTestSupport.h"
#include "tests/support/OsShellForTests.h"
#include "tests/support/TempFolder.h"

namespace zeb::test {

// Items the console tests read and write.
enum : std::int32_t {
    kItemFour = -900001,
    kItemFlag = -900002,
    kItemText = -900003,
    kItemWide = -900004,
    kItemTen = -900005,
    kItemPassword = -900006,
};

// NV-RAM items kept in memory, just enough for the crash text.
class CrashTextMemory : public zeb::memory::DummyMemory {
public:
    int allocate(int elementSize, int count, const void*) override {
        items.emplace_back(static_cast<std::size_t>(elementSize * count), '\0');
        return static_cast<int>(items.size()) - 1;
    }
    bool read(int handle, void* buffer) override {
        auto& item = items.at(static_cast<std::size_t>(handle));
        std::memcpy(buffer, item.data(), item.size());
        return true;
    }
    bool write(int handle, const void* data) override {
        auto& item = items.at(static_cast<std::size_t>(handle));
        std::memcpy(item.data(), data, item.size());
        return true;
    }
    std::vector<std::string> items;
};

// One application node (BO_1) whose disks are a fresh temporary folder (the working folder
// of the test process), with a database of test items, a crash text and one console
// command set whose output is collected.
class ConsoleNode : public ::testing::Test {
protected:
    void SetUp() override {
        ensureOsShell();
        ASSERT_FALSE(m_temp.path().empty());
        m_previous = std::filesystem::current_path();
        std::filesystem::create_directories(m_temp.path() + "/disk");
        std::filesystem::current_path(m_temp.path() + "/disk");
        IDisk().setWriteProtection(false);

        DataBaseTable& table = DataBaseTable::instance();
        if (table.findRow(kItemFour) == nullptr) {
            table.add(DataBaseTableItem(DBI_CONSOLE_CMD_STATUS, "DBI_CONSOLE_CMD_STATUS", DBT_LONG, 1, 0, 1,
                                        0, 0, 100));
            table.add(DataBaseTableItem(kItemFour, "DBI_X", DBT_LONG, 1, 0, 4, -1000, 0, 1000));
            table.add(DataBaseTableItem(kItemFlag, "DBI_FLAG", DBT_BOOL, 1, 0, 1, 0, 0, 1));
            table.add(DataBaseTableItem(kItemText, "DBI_TEXT", 1, 0, 20, "abc"));
            table.add(DataBaseTableItem(kItemWide, "DBI_WTEXT", 1, 0, 20, ZEBStringUC(u"wide")));
            table.add(DataBaseTableItem(kItemTen, "DBI_TEN", DBT_LONG, 1, 0, 10, 0, 7, 100));
            table.add(DataBaseTableItem(kItemPassword, "DBI_LOGIN_PASSWORD", 1, 0, 20, "hunter2"));
        }
        markSecretDataBaseItem(kItemPassword);
        m_moduleInfo = std::make_unique<BaseModuleInfo>(BaseModuleInfo::kKindApp, 0);
        m_dbNode = std::make_unique<DataBaseNode>(m_device, table, m_moduleInfo.get());
        GlobalDataBaseFactory::instance().install(m_dbNode->db.get());
        static CrashTextMemory* crashMemory = [] {
            auto* memory = new CrashTextMemory();
            zeb::memory::GlobalCrashDumpProvider::instance().install(memory);
            return memory;
        }();
        (void)crashMemory;

        ConsoleCommander::resetForTest();
        setConsoleOutput(&m_out);
        m_console = std::make_unique<BaseConsoleCommander>();
    }

    void TearDown() override {
        setConsoleOutput(nullptr);
        ConsoleCommander::resetForTest();
        m_console.reset();
        IDisk().setWriteProtection(true);
        std::filesystem::current_path(m_previous);
    }

    // Output of program lines, each run without echo.
    std::string run(const std::vector<std::string>& lines) {
        m_out.clear();
        for (const auto& line : lines) {
            ConsoleCommander::executeCommand(line.c_str(), false);
        }
        return m_out.text();
    }
    std::string run(const std::string& line) { return run(std::vector<std::string>{line}); }

    // A keyboard session: prompt, keys, Enter for every line ("<older>": the older key, then
    // Enter); the transcript as shown.
    std::string typeSession(const std::vector<std::string>& lines) {
        m_out.clear();
        for (const auto& line : lines) {
            ConsoleCommander::showPrompt();
            if (line == "<older>") {
                // Recalls the newest line of the history and runs it again.
                ConsoleCommander::keyEntry(ConsoleCommander::kKeyOlder);
                ConsoleCommander::keyEntry(ConsoleCommander::kKeyEnter);
                continue;
            }
            for (char c : line) {
                ConsoleCommander::keyEntry(static_cast<unsigned char>(c));
            }
            ConsoleCommander::keyEntry(ConsoleCommander::kKeyEnter);
        }
        return m_out.text();
    }

    std::string disk() const { return m_temp.path() + "/disk"; }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream out(disk() + "/" + name, std::ios::binary);
        out << bytes;
    }
    std::string get(const std::string& path) const { return readFile(path); }

    // A program line and the whole output it must give.
    struct Answer {
        const char* line;
        const char* output;
    };
    // Runs the lines in their order, each checked against its output.
    void expectAnswers(const std::vector<Answer>& answers) {
        for (const Answer& answer : answers) {
            SCOPED_TRACE(answer.line);
            EXPECT_EQ(run(answer.line), answer.output);
        }
    }

    TempFolder m_temp{"zeb_console"};
    std::filesystem::path m_previous;
    zeb::memory::BufferMemoryDevice m_device{6, 131072, nullptr};
    std::unique_ptr<BaseModuleInfo> m_moduleInfo;
    std::unique_ptr<DataBaseNode> m_dbNode;
    StringConsoleOutput m_out{80};
    std::unique_ptr<BaseConsoleCommander> m_console;
};

} // namespace zeb::test
