#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

#include "Base/Base/Source/CommandLineOptions.h"
#include "Base/Base/Source/StartOptionsLoader.h"
#include "Base/ZEBBasic/Source/BaseException.h"
#include "tests/support/TempFolder.h"

namespace {
// Runs the test inside a fresh folder, which the MAIN disk of a test node is.
class InTempFolder {
public:
    InTempFolder() : m_folder("startoptions") {
        char here[4096] = {};
        if (getcwd(here, sizeof here) != nullptr) {
            m_previous = here;
        }
        m_entered = !m_folder.path().empty() && chdir(m_folder.path().c_str()) == 0;
    }
    ~InTempFolder() {
        if (m_entered && !m_previous.empty()) {
            (void)chdir(m_previous.c_str());
        }
    }
    bool ok() const { return m_entered; }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(m_folder.file(name), std::ios::binary);
        out << bytes;
    }

private:
    zeb::test::TempFolder m_folder;
    std::string m_previous;
    bool m_entered = false;
};

std::string loadWith(const std::string& commandLine) {
    StartOptionsLoader loader;
    loader.setProperty("FileName", "options.txt");
    return loader.load(commandLine);
}
} // namespace

TEST(StartOptionsTest, OptionTextFromCommandLineAndFile) {
    InTempFolder folder;
    ASSERT_TRUE(folder.ok());
    // No file: the command line alone, no blank appended.
    EXPECT_EQ(loadWith("kestrum 3"), "kestrum 3");
    // An empty file adds the closing blank only.
    folder.write("options.txt", "");
    EXPECT_EQ(loadWith("kestrum 3"), "kestrum 3 ");
    // The file's first option stays a word of its own: "3-port=..." would hide it.
    folder.write("options.txt", "-port=19500");
    const std::string text = loadWith("kestrum 3");
    EXPECT_EQ(text, "kestrum 3 -port=19500 ");
    EXPECT_EQ(CommandLineOptions::portOptionOf(text), 19500);
    // Bytes of the file pass unchanged, line ends included.
    folder.write("options.txt", "-a=1\r\n-b=\xE9\n");
    EXPECT_EQ(loadWith("x"), "x -a=1\r\n-b=\xE9\n ");
}

TEST(StartOptionsTest, PortOptionReading) {
    struct Case {
        const char* text;
        int port;
    } cases[] = {
        {"kestrum 0", 19000},         {"kestrum 0 -port=19500", 19500},         {"kestrum 0 -port", 19000},
        {"kestrum 0 -port 7", 19000}, {"kestrum 0 -port=20000 -port=1", 20000}, {"-port=65535", 65535},
        {"-port=123abc", 123},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommandLineOptions::portOptionOf(c.text), c.port) << c.text;
    }
    EXPECT_THROW(CommandLineOptions::portOptionOf("-port=65536"), zeb::exception::NoSuchArgumentException);
    EXPECT_THROW(CommandLineOptions::portOptionOf("-port=x"), zeb::exception::NoSuchArgumentException);
    // An option is one word: with blanks around its "=" "-port" is not written with a value.
    EXPECT_EQ(CommandLineOptions::portOptionOf("kestrum 0 -port = 7"), 19000);
    EXPECT_THROW(CommandLineOptions::portOptionOf("kestrum 0 -port= 7"),
                 zeb::exception::NoSuchArgumentException);
}
