#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Base/ZEBBasic/Source/AssertHandler.h"

namespace zeb::test {

// Installs itself as the assert sender for the life of a test and keeps every report, so a
// test can check that a consistency check fired (or did not). Printing is silenced.
class AssertReportRecorder : public AssertSenderBase {
public:
    AssertReportRecorder() {
        AssertHandler::instance().resetForTest();
        AssertHandler::instance().setPrintFunction(&silent);
        AssertHandler::instance().setAssertSender(this);
    }
    ~AssertReportRecorder() override { AssertHandler::instance().resetForTest(); }

    void report(const char* fileName, int line) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reports.emplace_back(fileName == nullptr ? "" : fileName, line);
    }

    int count() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(m_reports.size());
    }
    std::vector<std::pair<std::string, int>> reports() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reports;
    }
    // True when some report's file text contains `text`.
    bool contains(const std::string& text) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& r : m_reports) {
            if (r.first.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reports.clear();
    }

private:
    static int silent(const char*, ...) { return 0; }
    mutable std::mutex m_mutex;
    std::vector<std::pair<std::string, int>> m_reports;
};

} // namespace zeb::test
