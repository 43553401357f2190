#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Base/ZEBGeneral/Source/DbLinearScaling.h"
#include "Base/ZEBGeneral/Source/IDisk.h"
#include "Base/ZEBGeneral/Source/ZEBDiskFile.h"
#include "Base/ZEBGeneral/Source/file/FileCopy.h"
#include "tests/support/AssertReportRecorder.h"
#include "tests/support/TempFolder.h"

namespace {

// Records every progress value.
class ProgressRecorder : public IDbLinearScaling {
public:
    void bind(const DataBaseIdent&) override {}
    void setRange(double, double, double) override {}
    void setValue(double position) override { values.push_back(position); }
    std::vector<double> values;
};

// A disk file whose writes fail once a number of bytes has gone in.
class FailingDiskFile : public ZEBDiskFile {
public:
    FailingDiskFile(const ZEBFileInfo& info, int failAfter) : ZEBDiskFile(info), m_left(failAfter) {}
    int writeBlock(const void* data, int size, int count) override {
        if (m_left < size * count) {
            return 0;
        }
        m_left -= size * count;
        return ZEBDiskFile::writeBlock(data, size, count);
    }

private:
    int m_left;
};

class FileCopy : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_dir.empty());
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_dir);
        IDisk().setWriteProtection(false);
    }
    void TearDown() override {
        IDisk().setWriteProtection(true);
        std::filesystem::current_path(m_previous);
    }
    static ZEBFileInfo disk(const char* name) {
        return ZEBFileInfo(FT_DISK, DP_MAIN, ZEBString(name), FF_ST, false);
    }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream out(m_dir + "/" + name, std::ios::binary);
        out << bytes;
    }
    std::string get(const std::string& name) const {
        std::ifstream in(m_dir + "/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(m_dir + "/" + name); }

    zeb::test::TempFolder m_temp{"zeb_copy"};
    std::string m_dir = m_temp.path();
    std::filesystem::path m_previous;
};

std::string patterned(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    }
    return bytes;
}

} // namespace

TEST_F(FileCopy, CopiesAreByteIdenticalWithProgressAndFileTimes) {
    for (const std::size_t size : {std::size_t{0}, std::size_t{513}, std::size_t{100000}}) {
        SCOPED_TRACE(size);
        put("SRC.BIN", patterned(size));
        // An old write time, so that a copy with the time of its own making shows.
        std::filesystem::last_write_time(m_dir + "/SRC.BIN",
                                         std::filesystem::last_write_time(m_dir + "/SRC.BIN") -
                                             std::chrono::hours(24 * 400));
        ZEBDiskFile source(disk("SRC.BIN"));
        ZEBDiskFile target(disk("DST.BIN"));
        ProgressRecorder progress;
        ASSERT_TRUE(copyFile(target, source, &progress, true));
        EXPECT_EQ(patterned(size), get("DST.BIN"));
        ASSERT_FALSE(progress.values.empty());
        for (std::size_t i = 1; i < progress.values.size(); ++i) {
            EXPECT_GE(progress.values[i], progress.values[i - 1]);
        }
        EXPECT_EQ(static_cast<double>(size), progress.values.back()) << "the total comes last";
        const auto sourceTime = std::filesystem::last_write_time(m_dir + "/SRC.BIN");
        const auto targetTime = std::filesystem::last_write_time(m_dir + "/DST.BIN");
        // File times keep milliseconds: within a second of each other, 400 days from now.
        EXPECT_LE(
            std::abs(std::chrono::duration_cast<std::chrono::milliseconds>(sourceTime - targetTime).count()),
            1000)
            << "the copy takes the source's write time";
    }
}

TEST_F(FileCopy, AMissingSourceLeavesTheTargetUntouched) {
    put("DST.BIN", "old contents");
    ZEBDiskFile source(disk("NOSUCH.BIN"));
    ZEBDiskFile target(disk("DST.BIN"));
    EXPECT_FALSE(copyFile(target, source, false));
    EXPECT_EQ("old contents", get("DST.BIN"));
    EXPECT_FALSE(canOpenForReading(source));
    EXPECT_TRUE(canOpenForReading(target));
}

TEST_F(FileCopy, AFailedWriteReturnsFalseAndLeavesNoHalfWrittenTarget) {
    zeb::test::AssertReportRecorder asserts;
    put("SRC.BIN", patterned(5000));
    ZEBDiskFile source(disk("SRC.BIN"));
    FailingDiskFile target(disk("DST.BIN"), 2048);
    EXPECT_FALSE(copyFile(target, source));
    EXPECT_FALSE(exists("DST.BIN"));
    EXPECT_EQ(patterned(5000), get("SRC.BIN"));
}

// Opening the destination for writing would empty the source when both are one file.
TEST_F(FileCopy, ACopyOntoItselfIsRefusedAndTheFileKept) {
    put("SELF.BIN", patterned(700));
    std::filesystem::create_directory(m_dir + "/SUB");
    ZEBDiskFile source(disk("SELF.BIN"));
    ZEBDiskFile sameName(disk("SELF.BIN"));
    ZEBDiskFile otherCase(disk("self.bin"));
    ZEBDiskFile roundabout(disk("SUB\\..\\SELF.BIN"));
    struct Case {
        const char* what;
        ZEBFile* destination;
    };
    const Case cases[] = {
        {"the same object", &source},
        {"another file object of the same name", &sameName},
        {"the name in other letter case", &otherCase},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(copyFile(*c.destination, source, nullptr, true)) << c.what;
        EXPECT_EQ(patterned(700), get("SELF.BIN")) << c.what;
    }
    // A name that leaves its disk is no way round the check: it does not open at all.
    zeb::test::AssertReportRecorder asserts;
    EXPECT_FALSE(copyFile(roundabout, source, false));
    EXPECT_EQ(patterned(700), get("SELF.BIN"));
    // A different file is still copied.
    ZEBDiskFile other(disk("OTHER.BIN"));
    EXPECT_TRUE(copyFile(other, source, false));
    EXPECT_EQ(patterned(700), get("OTHER.BIN"));
}
