#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Base/ZEBGeneral/Source/ZEBRamFile.h"
#include "Base/ZEBGeneral/Source/file/FileCompressor.h"
#include "tests/base/ConsoleNodeFixture.h"

using zeb::test::ConsoleNode;

namespace {

std::uint64_t octalField(const std::string& block, std::size_t offset, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = offset; i < offset + width && block[i] >= '0' && block[i] <= '7'; ++i) {
        value = value * 8 + static_cast<std::uint64_t>(block[i] - '0');
    }
    return value;
}

std::string textField(const std::string& block, std::size_t offset, std::size_t width) {
    const std::string field = block.substr(offset, width);
    return field.substr(0, field.find('\0'));
}

struct TarMember {
    char type = 0;
    std::string contents;
    std::uint64_t modified = 0;
};

// Reads a ustar archive back, checking every header's magic and checksum, the zero blocks
// at the end and the record padding; the members by name.
std::map<std::string, TarMember> readTar(const std::string& archive) {
    std::map<std::string, TarMember> members;
    EXPECT_EQ(archive.size() % 10240, 0u) << archive.size();
    std::size_t at = 0;
    while (at + 512 <= archive.size()) {
        const std::string block = archive.substr(at, 512);
        if (block == std::string(512, '\0')) {
            EXPECT_EQ(archive.substr(at + 512, 512), std::string(512, '\0'));
            EXPECT_EQ(archive.find_first_not_of('\0', at), std::string::npos);
            return members;
        }
        EXPECT_EQ(block.substr(257, 8), std::string("ustar\0"
                                                    "00",
                                                    8));
        std::uint32_t sum = 0;
        for (std::size_t i = 0; i < 512; ++i) {
            sum += (i >= 148 && i < 156) ? ' ' : static_cast<unsigned char>(block[i]);
        }
        EXPECT_EQ(octalField(block, 148, 8), sum);
        const std::string prefix = textField(block, 345, 155);
        const std::string name = (prefix.empty() ? "" : prefix + "/") + textField(block, 0, 100);
        const std::uint64_t size = octalField(block, 124, 12);
        TarMember member;
        member.type = block[156];
        member.modified = octalField(block, 136, 12);
        member.contents = archive.substr(at + 512, size);
        EXPECT_EQ(member.contents.size(), size) << name;
        members[name] = member;
        at += 512 + (size + 511) / 512 * 512;
    }
    ADD_FAILURE() << "archive without its end blocks";
    return members;
}

// The names `tar -tf` lists, when the machine has tar; run without a shell.
bool listWithTar(const std::string& archive, std::vector<std::string>& names) {
    const char* tar = "/usr/bin/tar";
    if (access(tar, X_OK) != 0) {
        return false;
    }
    int out[2];
    if (pipe(out) != 0) {
        return false;
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        execl(tar, "tar", "-tf", archive.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    const std::string text = zeb::test::readAll(out[0]);
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        names.push_back(text.substr(start, end - start));
    }
    return true;
}

std::string ramText(const char* name) {
    ZEBRamFile file(name);
    std::string text;
    if (file.open(1)) {
        ZEBString line;
        while (file.readLine(line, true)) {
            text += line.text();
        }
        file.close();
    }
    return text;
}

void writeRam(const char* name, const char* line) {
    ZEBRamFile file(name);
    ASSERT_TRUE(file.open(2));
    file.writeLine(ZEBString(line), true);
    file.close();
}

} // namespace

class ConsoleFileCommandsTest : public ConsoleNode {};

TEST_F(ConsoleFileCommandsTest, CreateTarballPacksTheFolderIntoAReadableArchive) {
    std::filesystem::create_directories(disk() + "/logs/sub");
    std::string binary(1300, '\0');
    for (std::size_t i = 0; i < binary.size(); ++i) {
        binary[i] = static_cast<char>(i * 7);
    }
    put("logs/a.txt", "alpha\r\n");
    put("logs/empty.dat", "");
    put("logs/block.bin", std::string(512, 'b'));
    put("logs/data.bin", binary);
    put("logs/sub/c.txt", "charlie\r\n");
    put("logs/.hidden", "skipped");
    put("outside.txt", "not packed");

    EXPECT_EQ(run("createtarball MAIN\\logs MAIN\\out.tar"), "OK\n");
    const auto members = readTar(get(disk() + "/out.tar"));
    std::vector<std::string> names;
    for (const auto& [name, member] : members) {
        names.push_back(name);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"a.txt", "block.bin", "data.bin", "empty.dat", "sub/", "sub/c.txt"}));
    EXPECT_EQ(members.at("a.txt").contents, "alpha\r\n");
    EXPECT_EQ(members.at("a.txt").type, '0');
    EXPECT_EQ(members.at("block.bin").contents, std::string(512, 'b'));
    EXPECT_EQ(members.at("data.bin").contents, binary);
    EXPECT_EQ(members.at("empty.dat").contents, "");
    EXPECT_EQ(members.at("sub/").type, '5');
    EXPECT_EQ(members.at("sub/c.txt").contents, "charlie\r\n");
    const auto written = std::filesystem::last_write_time(disk() + "/logs/a.txt");
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::file_clock::to_sys(written).time_since_epoch());
    EXPECT_NEAR(static_cast<double>(members.at("a.txt").modified), static_cast<double>(seconds.count()), 1.0);

    std::vector<std::string> listed;
    if (listWithTar(disk() + "/out.tar", listed)) {
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, names);
    }
}

TEST_F(ConsoleFileCommandsTest, CreateTarballNeverPacksItsOwnArchive) {
    std::filesystem::create_directories(disk() + "/logs");
    put("logs/a.txt", "alpha\r\n");
    put("logs/self.tar", "an older archive");
    EXPECT_EQ(run("createtarball MAIN\\logs MAIN\\logs\\SELF.TAR"), "OK\n");
    const auto members = readTar(get(disk() + "/logs/self.tar"));
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members.begin()->first, "a.txt");
}

TEST_F(ConsoleFileCommandsTest, CreateTarballFailuresLeaveNoArchive) {
    std::filesystem::create_directories(disk() + "/logs");
    put("logs/a.txt", "alpha\r\n");
    const std::string longName(120, 'n');
    std::filesystem::create_directories(disk() + "/long");
    put("long/" + longName, "x");
    const struct {
        const char* line;
        const char* output;
        const char* archive;
    } cases[] = {
        // No data disk on this node.
        {"createtarball MAIN\\logs DATA\\out.tar", "ERROR\n", nullptr},
        // A name longer than the header holds, with no folder to split it at.
        {"createtarball MAIN\\long MAIN\\long.tar", "ERROR\n", "long.tar"},
        {"createtarball MAIN\\logs", "ERROR\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(c.line), c.output);
        if (c.archive != nullptr) {
            EXPECT_FALSE(std::filesystem::exists(disk() + "/" + c.archive));
        }
    }
}

TEST_F(ConsoleFileCommandsTest, TarHeadersSplitLongNamesAtAFolder) {
    unsigned char block[FileCompressor::kBlockSize];
    FileCompressor::Member member;
    const std::string folder(120, 'f');
    member.name = folder + "/" + std::string(90, 'g');
    member.size = 5;
    ASSERT_TRUE(FileCompressor::makeHeader(member, block));
    const std::string header(reinterpret_cast<const char*>(block), sizeof block);
    EXPECT_EQ(textField(header, 345, 155), folder);
    EXPECT_EQ(textField(header, 0, 100), std::string(90, 'g'));
    EXPECT_EQ(octalField(header, 124, 12), 5u);

    const struct {
        std::string name;
        bool fits;
    } cases[] = {
        {std::string(100, 'a'), true},
        {std::string(101, 'a'), false},
        {std::string(160, 'p') + "/x", false},
        {"p/" + std::string(101, 'x'), false},
        {std::string(120, 'd') + "/e/", true},
        {std::string(150, 'd') + "/", false},
        {"", false},
    };
    for (const auto& c : cases) {
        member.name = c.name;
        EXPECT_EQ(FileCompressor::makeHeader(member, block), c.fits) << c.name.size();
    }
    member.name = "big";
    member.size = std::int64_t{1} << 33;
    EXPECT_FALSE(FileCompressor::makeHeader(member, block));
}

TEST_F(ConsoleFileCommandsTest, WholeFileTransfersOnTheOwnNodeAndBeyond) {
    put("a.txt", "alpha\r\n");
    expectAnswers({
        {"getfile BO_1\\\\MAIN\\a.txt MAIN\\got.txt", ""},
        {"putfile a.txt BO_1\\\\MAIN\\sent.txt", ""},
        {"getfile a.txt", "ERROR: Same name\n"},
        {"putfile a.txt A.TXT", "ERROR: Same name\n"},
        {"getfile BO_2\\\\MAIN\\a.txt", "Disk Not Available\n"},
        {"putfile a.txt BO_2\\\\MAIN\\a.txt", "Disk Not Available\n"},
        {"bcfile a.txt BO_1/BO_2 \\\\MAIN\\cast.txt", "Disk Not Available\n"},
        {"bcfile a.txt BO_1 \\\\MAIN\\a.txt", "ERROR: Same name\n"},
        {"bcfile a.txt BO_1 \\\\MAIN\\A.TXT", ""},
    });
    EXPECT_EQ(get(disk() + "/got.txt"), "alpha\r\n");
    EXPECT_EQ(get(disk() + "/sent.txt"), "alpha\r\n");
    EXPECT_EQ(get(disk() + "/cast.txt"), "alpha\r\n");
    EXPECT_EQ(get(disk() + "/a.txt"), "alpha\r\n");
}

TEST_F(ConsoleFileCommandsTest, TypeKeepsRamDiskFiles) {
    put("log.txt", "from the disk\r\n");
    writeRam("log.txt", "from the RAM disk");
    writeRam("note.txt", "a note");
    // A RAM-disk file is shown where it is and stays.
    EXPECT_EQ(run("type RAM\\note.txt"), "a note\n");
    EXPECT_EQ(ramText("note.txt"), "a note\n");
    // The copy of a disk file does not replace a RAM-disk file of the same name.
    EXPECT_EQ(run("type MAIN\\log.txt"), "from the disk\n");
    EXPECT_EQ(ramText("log.txt"), "from the RAM disk\n");
    EXPECT_EQ(run("type MAIN\\log.txt"), "from the disk\n");
    EXPECT_EQ(ramText("~log.txt"), "");
    ZEBRamFile("log.txt").remove();
    ZEBRamFile("note.txt").remove();
}

TEST_F(ConsoleFileCommandsTest, CopiesNeverEmptyTheirSource) {
    put("a.txt", "alpha\r\n");
    std::filesystem::create_directories(disk() + "/sub");
    put("sub/x.txt", "x-ray\r\n");
    expectAnswers({
        // Another spelling, or another disk on the same folder, of the same file.
        {"lcopy a.txt A.TXT", "ERROR: Same name\n"},
        {"lcopy MAIN\\a.txt SLOT1\\a.txt", "ERROR: Same name\n"},
        {"copy a.txt A.TXT", ""},
        // A folder into itself or below itself.
        {"lcopydir MAIN\\sub MAIN\\sub\\inner", "ERROR: Can't copy directory\n"},
        {"lcopydir sub SUB", "ERROR: Can't copy directory\n"},
        {"lcopydir MAIN\\sub SLOT1\\sub", "ERROR: Can't copy directory\n"},
        {"lcopydir sub copy", ""},
    });
    EXPECT_EQ(get(disk() + "/a.txt"), "alpha\r\n");
    EXPECT_EQ(get(disk() + "/sub/x.txt"), "x-ray\r\n");
    EXPECT_FALSE(std::filesystem::exists(disk() + "/sub/inner"));
    EXPECT_EQ(get(disk() + "/copy/x.txt"), "x-ray\r\n");
}

TEST_F(ConsoleFileCommandsTest, NewCommandsStayInsideTheDiskFolders) {
    std::filesystem::create_directories(disk() + "/logs");
    put("logs/a.txt", "alpha\r\n");
    for (const char* line :
         {"createtarball MAIN\\..\\ MAIN\\out.tar", "createtarball MAIN\\logs MAIN\\..\\out.tar",
          "createtarball MAIN\\logs\\..\\.. MAIN\\out.tar", "getfile MAIN\\..\\out.tar",
          "putfile logs\\a.txt MAIN\\..\\out.tar"}) {
        SCOPED_TRACE(line);
        const std::string output = run(line);
        EXPECT_NE(output.find("ERROR: Path not allowed"), std::string::npos) << output;
        EXPECT_EQ(output.find("OK"), std::string::npos) << output;
    }
    EXPECT_FALSE(std::filesystem::exists(disk() + "/out.tar"));
    EXPECT_FALSE(std::filesystem::exists(m_temp.path() + "/out.tar"));
}
