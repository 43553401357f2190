#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Crc32.h"
#include "Base/ZEBBasic/Source/GZipLib.h"
#include "Base/ZEBBasic/Source/XMLFileChecksum.h"
#include "tests/support/TempFolder.h"

namespace {

class ChecksumFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_dir.empty());
        AssertHandler::instance().resetForTest();
    }

    std::string path(const char* name) const { return m_dir + "/" + name; }
    static void put(const std::string& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary);
        out << bytes;
    }
    static std::string get(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    zeb::test::TempFolder m_temp{"zeb_cksum"};
    std::string m_dir = m_temp.path();
};

const char* const kDocument = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                              "<IR:Doc>\r\n"
                              "\t<IR:Name>hole 7</IR:Name>\r\n"
                              "<IR:ChkSum/>\r\n"
                              "</IR:Doc>\r\n";

} // namespace

TEST(Crc32Test, CheckValueAndTable) {
    EXPECT_EQ(Crc32::of("123456789", 9), 0xCBF43926u);
    Crc32 crc;
    EXPECT_EQ(crc.tableEntry(1), 0x77073096u);
    // Fed in two parts gives the same; reset starts anew.
    crc.update("1234", 4);
    crc.update("56789", 5);
    EXPECT_EQ(crc.result(), 0xCBF43926u);
    crc.reset();
    EXPECT_EQ(crc.value(), 0xFFFFFFFFu);
    EXPECT_EQ(crc.result(), 0u); // empty input
}

TEST_F(ChecksumFiles, WriteFillsPlaceholderAndVerifies) {
    const std::string file = path("drill.xml");
    put(file, kDocument);
    XMLFileChecksum checksum("IR:ChkSum", true, false);
    ASSERT_EQ(checksum.write(file.c_str()), 0);
    const std::string written = get(file);
    const auto at = written.find("<IR:ChkSum>");
    ASSERT_NE(at, std::string::npos);
    // The element takes the placeholder's line: start, ten digits, end, CR LF.
    const std::string line = written.substr(at, written.find("\r\n", at) - at);
    EXPECT_EQ(line.size(), 11u + 10u + 12u) << line;
    EXPECT_EQ(written.substr(written.size() - 11), "</IR:Doc>\r\n");
    EXPECT_EQ(checksum.verify(file.c_str()), 0);

    // The stored value is the CRC of the file with the value left out.
    std::string withoutValue = written;
    withoutValue.erase(at + 11, 10);
    char expected[16];
    std::snprintf(expected, sizeof expected, "%010lu",
                  static_cast<unsigned long>(Crc32::of(withoutValue.data(), withoutValue.size())));
    EXPECT_EQ(written.substr(at + 11, 10), expected);

    // Writing again gives the same bytes: the old value does not enter the CRC.
    ASSERT_EQ(checksum.write(file.c_str()), 0);
    EXPECT_EQ(get(file), written);

    // Any other byte changed is detected.
    std::string changed = written;
    changed[written.find("hole 7") + 5] = '8';
    put(file, changed);
    EXPECT_EQ(checksum.verify(file.c_str()), -4);
}

TEST_F(ChecksumFiles, HexadecimalAndZeroFill) {
    const std::string file = path("hex.xml");
    put(file, kDocument);
    XMLFileChecksum checksum("IR:ChkSum", false, true);
    ASSERT_EQ(checksum.write(file.c_str()), 0);
    std::string stored;
    ASSERT_EQ(checksum.readStored(file.c_str(), stored), 0);
    EXPECT_EQ(stored.size(), 8u);
    EXPECT_EQ(checksum.verify(file.c_str()), 0);
}

TEST_F(ChecksumFiles, PlaceholderWithoutLineEndKeepsFollowingText) {
    // The placeholder is followed by more markup, not by a line end: nothing of it may go.
    const std::string file = path("inline.xml");
    put(file, "<A>\r\n<B/><IR:ChkSum/><C/>\r\n</A>\r\n");
    XMLFileChecksum checksum("IR:ChkSum", true, false);
    ASSERT_EQ(checksum.prepare(file.c_str()), 0);
    EXPECT_EQ(get(file), "<A>\r\n<B/><C/>\r\n<IR:ChkSum></IR:ChkSum>\r\n</A>\r\n");
    // A file with LF line ends loses only the LF.
    put(file, "<A>\n<IR:ChkSum/>\n</A>\n");
    ASSERT_EQ(checksum.prepare(file.c_str()), 0);
    EXPECT_EQ(get(file), "<A>\n<IR:ChkSum></IR:ChkSum>\r\n</A>\n");
}

TEST_F(ChecksumFiles, ErrorResults) {
    XMLFileChecksum checksum("IR:ChkSum", true, false);
    const std::string missing = path("missing.xml");
    unsigned long crc = 7;
    EXPECT_EQ(checksum.compute(missing.c_str(), crc), -1);
    EXPECT_EQ(crc, 7u);
    EXPECT_EQ(checksum.write(missing.c_str()), -1);

    const std::string plain = path("plain.xml");
    put(plain, "<A>\r\n</A>\r\n");
    EXPECT_EQ(checksum.prepare(plain.c_str()), -2);
    EXPECT_EQ(checksum.write(plain.c_str()), -2);
    std::string value;
    EXPECT_EQ(checksum.readStored(plain.c_str(), value), -3);

    const std::string holder = path("holder.xml");
    put(holder, "<A>\r\n<IR:ChkSum/>\r\n</A>\r\n");
    EXPECT_EQ(checksum.readStored(holder.c_str(), value), -2);

    struct Case {
        const char* stored;
        long expected;
    } cases[] = {{"12345678901", -2}, {"", -2}, {"12x", -3}};
    for (const auto& c : cases) {
        put(holder, std::string("<A>\r\n<IR:ChkSum>") + c.stored + "</IR:ChkSum>\r\n</A>\r\n");
        EXPECT_EQ(checksum.verify(holder.c_str()), c.expected) << c.stored;
    }
}

TEST_F(ChecksumFiles, GzipTwinRoundTrip) {
    const std::string file = path("LOG.TXT");
    std::string content;
    for (int i = 0; i < 5000; ++i) {
        content += "line " + std::to_string(i) + "\r\n";
    }
    content.push_back('\0');
    content += "\xff\x01 binary tail";
    put(file, content);
    GZip zip;
    ASSERT_TRUE(zip.compress(file.c_str(), (file + ".gz").c_str()));
    const std::string packed = get(file + ".gz");
    ASSERT_GE(packed.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x1F);
    EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0x8B);
    EXPECT_LT(packed.size(), content.size());
    std::filesystem::remove(file);
    ASSERT_TRUE(zip.expand((file + ".gz").c_str(), file.c_str()));
    EXPECT_EQ(get(file), content);
}

TEST_F(ChecksumFiles, GzipEdgeCases) {
    char mode[16];
    GZipLib::openMode(0, mode, sizeof mode);
    EXPECT_STREQ(mode, "wb1 ");
    GZipLib::openMode(12, mode, sizeof mode);
    EXPECT_STREQ(mode, "wb9 ");
    GZipLib::openMode(6, mode, sizeof mode);
    EXPECT_STREQ(mode, "wb6 ");

    GZipLib lib;
    // Missing source: false without a report.
    EXPECT_FALSE(lib.compress(path("none").c_str(), path("none.gz").c_str(), 6));
    EXPECT_EQ(AssertHandler::instance().count(), 0);
    // Data that is not gzip is copied as it stands.
    put(path("plain"), "not compressed\r\n");
    EXPECT_TRUE(lib.decompress(path("plain").c_str(), path("copy").c_str()));
    EXPECT_EQ(get(path("copy")), "not compressed\r\n");
    // A missing gzip file is reported.
    EXPECT_FALSE(lib.decompress(path("none.gz").c_str(), path("out").c_str()));
    EXPECT_EQ(AssertHandler::instance().count(), 1);
}
