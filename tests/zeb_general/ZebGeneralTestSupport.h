#pragma once

// Helpers shared by the tests of the node spine: assertion recording and a node on which
// processes can be created and started.

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/ZEBText.h"
#include "Base/ZEBGeneral/Source/BaseProcessTable.h"
#include "Base/ZEBGeneral/Source/ProcessMap.h"

// Collects the assertion reports (base name or "<base name>(<value>)", line).
class AssertRecorder : public AssertSenderBase {
public:
    AssertRecorder() {
        AssertHandler::instance().resetForTest();
        AssertHandler::instance().setPrintLimit(-1);
        AssertHandler::instance().setAssertSender(this);
    }
    ~AssertRecorder() override { AssertHandler::instance().resetForTest(); }

    void report(const char* fileName, int line) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reports.emplace_back(fileName, line);
    }
    std::vector<std::string> names() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> out;
        for (const auto& r : m_reports) {
            out.push_back(r.first);
        }
        return out;
    }
    bool has(const std::string& name) const {
        auto n = names();
        return std::find(n.begin(), n.end(), name) != n.end();
    }
    // Reports whose name begins with the prefix.
    int countStartingWith(const std::string& prefix) const {
        auto n = names();
        return static_cast<int>(std::count_if(n.begin(), n.end(), [&](const std::string& s) {
            return s.compare(0, prefix.size(), prefix) == 0;
        }));
    }
    std::size_t size() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reports.size();
    }
    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reports.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<std::string, int>> m_reports;
};

// The OS shell once per test program, and the base process table in the process map.
inline void prepareNode() {
    static bool done = [] {
        osShellInit("TESTNODE", false);
        return true;
    }();
    (void)done;
    if (ProcessMap::instance()->count() == 0) {
        registerBaseProcessIds();
    }
}

// A process id of the own node kind (0) known to the process map, for test processes.
inline std::int32_t knownTestProcessId(std::int32_t processId) {
    ProcessMap* map = ProcessMap::instance();
    if (!map->isKnown(processId, 0)) {
        map->add(ProcessMapEntry(processId, 0, "TestProcess_A"));
    }
    return processId;
}

// Collects the written lines; refuses from a given line on.
class LineSink : public WriteOnlyText {
public:
    explicit LineSink(int failFrom = -1) : m_failFrom(failFrom) {}
    using ZEBText::readLine;
    using ZEBText::writeLine;
    using ZEBText::writeText;
    bool writeText(const char* text, bool newline) override {
        if (m_failFrom >= 0 && static_cast<int>(lines.size()) >= m_failFrom) {
            ++refused;
            return false;
        }
        lines.push_back(std::string(text) + (newline ? "\n" : ""));
        return true;
    }
    bool writeLine(const ZEBString&, bool) override { return false; }
    bool writeChar(int) override { return false; }

    std::vector<std::string> lines;
    int refused = 0;

private:
    int m_failFrom;
};
