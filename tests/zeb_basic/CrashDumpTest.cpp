#include "Base/ZEBBasic/Source/memory/CrashDump.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/memory/DummyMemory.h"

namespace {

using zeb::memory::CrashDump;

// Items kept in RAM, just enough of a memory for a crash dump.
class RamItems : public zeb::memory::DummyMemory {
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

TEST(CrashDumpTest, WriteKeepsAtMostSizeMinusOneBytesAndAZero) {
    RamItems memory;
    CrashDump dump(&memory, 8);
    ASSERT_EQ(1u, memory.items.size());
    dump.write("ABCDEFGHIJ", 10);
    EXPECT_EQ(std::string("ABCDEFG\0", 8), memory.items[0]);
    dump.write("xy", 2);
    EXPECT_EQ(std::string("xy\0\0\0\0\0\0", 8), memory.items[0]);
    dump.clear();
    EXPECT_EQ(std::string(8, '\0'), memory.items[0]);
}

TEST(CrashDumpTest, ReadCopiesNoMoreThanAsked) {
    RamItems memory;
    CrashDump dump(&memory, 8);
    dump.write("ABCDEFG", 7);

    struct Case {
        int length;
        std::string expected; // what lands in the caller's buffer
    };
    const Case cases[] = {
        {8, std::string("ABCDEFG\0", 8)},
        {12, std::string("ABCDEFG\0", 8)}, // the region is all there is
        {4, std::string("ABC\0", 4)},      // cut short and terminated
        {1, std::string("\0", 1)},
        {0, ""},  // no room: nothing is written, not even the zero
        {-3, ""}, // likewise
    };
    for (const auto& c : cases) {
        // Guard bytes on both sides of the caller's room.
        std::vector<char> buffer(32, '#');
        char* room = buffer.data() + 8;
        dump.read(room, c.length);
        EXPECT_EQ(std::string(8, '#'), std::string(buffer.data(), 8)) << c.length;
        EXPECT_EQ(c.expected, std::string(room, c.expected.size())) << c.length;
        EXPECT_EQ('#', room[c.expected.size()]) << c.length;
    }
}

TEST(CrashDumpTest, ConstructionRefusesNoSizeAndNoMemory) {
    RamItems memory;
    EXPECT_THROW(CrashDump(&memory, 0), zeb::assert::AssertNotEqualFailure<long>);
    EXPECT_THROW(CrashDump(&memory, -5), zeb::assert::AssertionFailure);
    EXPECT_THROW(CrashDump(nullptr, 10), zeb::assert::AssertNotNullFailure);
    EXPECT_TRUE(memory.items.empty());
}

TEST(CrashDumpTest, ProviderInstallsOnceOverAMemory) {
    auto& provider = zeb::memory::GlobalCrashDumpProvider::instance();
    EXPECT_EQ(&provider, &zeb::memory::GlobalCrashDumpProvider::instance());
    // Before installation a one-byte dump on no memory answers.
    char text[4] = "xyz";
    provider.crashDump().write("hello", 5);
    provider.crashDump().read(text, 4);
    EXPECT_THROW(provider.install(nullptr), zeb::assert::AssertNotNullFailure);

    static RamItems memory; // the installed dump lives for the rest of the program
    provider.install(&memory);
    ASSERT_EQ(1u, memory.items.size());
    EXPECT_EQ(2000u, memory.items[0].size());
    provider.crashDump().write("last words", 10);
    char back[20];
    provider.crashDump().read(back, sizeof back);
    EXPECT_STREQ("last words", back);
    EXPECT_THROW(provider.install(&memory), zeb::assert::AssertNullFailure);
}

} // namespace
