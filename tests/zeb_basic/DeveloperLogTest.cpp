#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/DeveloperLog.h"

namespace {
class RecordingStore : public IDeveloperLogStore {
public:
    void storeKind2(const ZEBString& text, int code) override { lines.push_back("2:" + line(text, code)); }
    void storeKind1(const ZEBString& text, int code) override { lines.push_back("1:" + line(text, code)); }
    void store(const ZEBString& text, int code) override { lines.push_back("0:" + line(text, code)); }
    std::vector<std::string> lines;

private:
    static std::string line(const ZEBString& text, int code) {
        return std::string(text.text()) + "/" + std::to_string(code);
    }
};
} // namespace

TEST(DeveloperLog, EarlyLinesReachTheStoreInOrderUpToFifty) {
    zeb::developerlog::resetForTest();
    writeDeveloperLogKind1(ZEBString("**** KVT STARTED ****"), 0);
    for (int i = 1; i < 60; ++i) {
        writeDeveloperLog(ZEBString(("line " + std::to_string(i)).c_str()), i);
    }
    RecordingStore store;
    setDeveloperLogStore(&store);
    ASSERT_EQ(store.lines.size(), 50u);
    EXPECT_EQ(store.lines.front(), "1:**** KVT STARTED ****/0");
    EXPECT_EQ(store.lines[1], "0:line 1/1");
    EXPECT_EQ(store.lines.back(), "0:line 49/49");

    // Once installed, lines go straight to the store.
    writeDeveloperLog(ZEBString("direct"), 7);
    writeDeveloperLogKind1(ZEBString("banner"), 8);
    EXPECT_EQ(store.lines[50], "0:direct/7");
    EXPECT_EQ(store.lines[51], "1:banner/8");
    zeb::developerlog::resetForTest();
}
