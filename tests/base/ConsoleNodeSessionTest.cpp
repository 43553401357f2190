// The console of a running node program: a scripted session piped into its standard input
// and compared with a golden transcript, a line typed on a terminal, and an input that ends
// at once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/base/ConsoleTestSupport.h"
#include "tests/support/ChildNode.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using zeb::test::NodeProcess;
using zeb::test::openCookedTerminal;
using zeb::test::readFile;
using zeb::test::receiveUntilShown;
using zeb::test::rendered;
using zeb::test::setFileTime;

// The status lamps are redrawn on the output as they blink: cursor save, three positioned
// cells, cursor restore. Their timing varies from run to run.
std::string withoutLamps(const std::string& text) {
    static const std::regex lamps("\x1b\\[s(?:\x1b\\[[0-9]+;[0-9]+H[^\x1b\n]?)*\x1b\\[u");
    return std::regex_replace(text, lamps, "");
}

// A display node (the net master) and an application node on a simulated net of their own.
// The application node's console is what the tests talk to.
class NodeConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* program : {"dispnode", "kestrum"}) {
            if (!NodeProcess::programExists(program)) {
                GTEST_SKIP() << "the node programs are not built in " << NodeProcess::binDirectory();
            }
        }
        ASSERT_FALSE(m_folder.path().empty());
        std::filesystem::create_directories(m_folder.file("DI_1"));
        std::filesystem::create_directories(m_folder.file("BO_1"));
        std::ofstream(m_folder.file("DI_1/SYSCONF.TXT"), std::ios::binary) << "DISP_1 1 1\r\nBOOM_1 1 1\r\n";
        m_environment = {"ZEB_CAN_NET_PREFIX=console" + std::to_string(::getpid()) + "_",
                         "ZEB_BIN_DIR=" + NodeProcess::binDirectory(), "TZ=UTC"};
        m_master = std::make_unique<NodeProcess>("dispnode", std::vector<std::string>{"0", "-cannet", "1"},
                                                 m_folder.path(), m_environment);
        // The master's input ends at once: its session must end without a word.
        m_master->closeInput();
    }

    // Starts the application node (input a pipe, or the terminal) and waits until its
    // start-up has run its last console line and the output has settled.
    void startApplicationNode(const std::string& terminalPath = "") {
        m_node = std::make_unique<NodeProcess>("kestrum", std::vector<std::string>{"0", "-cannet", "1"},
                                               m_folder.path(), m_environment, terminalPath);
        ASSERT_TRUE(m_node->started());
        ASSERT_TRUE(m_node->waitFor("CMD: STORAGE DI_1", 60s)) << m_node->output();
        // Start-up lines may still trail behind the last step; the session's transcript
        // must not be mixed with them.
        const auto limit = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < limit) {
            const std::string before = withoutLamps(m_node->output());
            const bool changed = m_node->waitUntil(
                [&](const std::string& out) { return withoutLamps(out) != before; }, 1000ms);
            if (!changed) {
                break;
            }
        }
        m_sessionStart = m_node->output().size();
    }

    // What the node wrote since the session began.
    std::string sessionOutput() const { return withoutLamps(m_node->output().substr(m_sessionStart)); }
    bool waitForSession(const std::string& text, std::chrono::milliseconds bound) {
        return m_node->waitUntil(
            [&](const std::string& out) {
                return withoutLamps(out.substr(m_sessionStart)).find(text) != std::string::npos;
            },
            bound);
    }

    zeb::test::TempFolder m_folder{"nodeconsole"};
    std::vector<std::string> m_environment;
    std::unique_ptr<NodeProcess> m_master;
    std::unique_ptr<NodeProcess> m_node;
    std::size_t m_sessionStart = 0;
};

// The clock, thread ids and the node's other threads vary from run to run: of the task
// list only the console's own task is kept.
std::string normalised(const std::string& text) {
    std::string kept;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (std::regex_search(line, std::regex("^ *[0-9]+: Name: ")) &&
            line.find("Name: ZEBConsoleInput ") == std::string::npos) {
            continue;
        }
        line = std::regex_replace(line, std::regex("^ *[0-9]+: Name: "), "<n>: Name: ");
        line = std::regex_replace(line, std::regex("Id: 0X[0-9A-F]+, [0-9]+"), "Id: <id>");
        line = std::regex_replace(line, std::regex("^Time: [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8}$"),
                                  "Time: <now>");
        kept += line + "\n";
    }
    return kept;
}

} // namespace

TEST_F(NodeConsoleTest, PipedSessionGivesTheGoldenTranscript) {
    startApplicationNode();
    std::filesystem::create_directories(m_folder.file("BO_1/probe"));
    std::ofstream(m_folder.file("BO_1/probe/a.txt"), std::ios::binary) << "alpha\r\n";
    std::ofstream(m_folder.file("BO_1/probe/b.log"), std::ios::binary) << "bravo bravo\r\n";
    setFileTime(m_folder.file("BO_1/probe/a.txt"), 2024, 3, 1);
    setFileTime(m_folder.file("BO_1/probe/b.log"), 2024, 3, 2);

    // "\x1b[A" is the up key: it recalls the newest line of the history. A lone Esc abandons
    // the line typed so far. The last line has no line end: the end of the input runs it.
    const std::string script = "help\n"
                               "????\n"
                               "storage XX_9\n"
                               "storage BO_1\n"
                               "dir MAIN\\probe\\*.*\n"
                               "type MAIN\\probe\\a.txt\n"
                               "\x1b[A\n"
                               "del MAIN\\probe\\b.log\x1b"
                               "getDbValue DBI_OP_LEFT_LEVERS_CENTERED *\n"
                               "setdbvalue DBI_LEVER_ERROR 42 2\n"
                               "GETDBVALUE DBI_LEVER_ERROR 2\n"
                               "getDbValue DBI_LEVER_ERROR 99\n"
                               "getDbValue #-369\n"
                               "setDbValue DBI_DEC_LEVERS_CENTERED 5\n"
                               "setDbValue DBI_WLAN_SSID ##abc\n"
                               "setDbValue DBI_WLAN_STATION_NAME #0x4E2D,0x6587\n"
                               "setDbValue DBI_LEVER_ERROR\n"
                               "setDbValue\n"
                               "setDbValue DBI_LEVER_ERROR 1 8\n"
                               "getDbValue DBI_NONE\n"
                               "getDbValue DBI_LOGIN_OP_PASSWD *\n"
                               "setDbValue DBI_WLAN_ENCRYPTION_KEY_1 s3cret\n"
                               "taskprio\n"
                               "savemboxinfo\n"
                               "saveassert\n"
                               "dumpcanlog\n"
                               "setled 9 1 20\n"
                               "settext 1 2 3 20 hello\n"
                               "gethandleinfo\n"
                               "dumpcrash\n"
                               "getcrash";
    ASSERT_TRUE(m_node->write(script));
    m_node->closeInput();
    ASSERT_TRUE(waitForSession("End of test dump\nOK\n", 30s)) << sessionOutput();

    const std::string raw = sessionOutput();
    const std::size_t first = raw.find(">help_\n");
    ASSERT_NE(first, std::string::npos) << raw;
    const std::string transcript = normalised(raw.substr(first));
    if (const char* dump = std::getenv("ZEB_WRITE_NODE_TRANSCRIPT"); dump != nullptr) {
        std::ofstream(dump, std::ios::binary) << transcript;
    }
    const std::string golden =
        readFile((std::filesystem::path(__FILE__).parent_path() / "data" / "ConsoleNode.golden").string());
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(transcript, golden);

    // The task list went to SLOT1 as well, one CR LF line per printed line.
    const std::string tasks = readFile(m_folder.file("BO_1/Slot1/TASKPRIO.TXT"));
    const std::regex taskLine("\n *[0-9]+: Name: ");
    const std::regex lineEnd("\r\n");
    const auto printed =
        std::distance(std::sregex_iterator(raw.begin(), raw.end(), taskLine), std::sregex_iterator());
    const auto written =
        std::distance(std::sregex_iterator(tasks.begin(), tasks.end(), lineEnd), std::sregex_iterator());
    EXPECT_GT(printed, 10);
    EXPECT_EQ(written, printed) << tasks;
    EXPECT_TRUE(
        std::regex_search(tasks, std::regex("[0-9]+: Name:\tZEBConsoleInput\tPriority:\t10\tId:\t0X")))
        << tasks;
    EXPECT_TRUE(std::filesystem::exists(m_folder.file("BO_1/Slot1/MBoxInfo.txt")));
    // The abandoned line deleted nothing; no secret was printed.
    EXPECT_TRUE(std::filesystem::exists(m_folder.file("BO_1/probe/b.log")));
    // (The typed line itself is shown as typed.)
    EXPECT_EQ(raw.find("s3cret"), raw.rfind("s3cret"));
    EXPECT_EQ(raw.find("= s3cret"), std::string::npos);

    // The end of the input ended the session, not the node, and left no trace on either.
    EXPECT_TRUE(m_node->running());
    EXPECT_TRUE(m_master->running());
    EXPECT_EQ(m_node->output().find("ZEBConsoleInput\" exits"), std::string::npos);
    EXPECT_TRUE(m_master->waitFor("System started", 30s)) << m_master->output();
    const std::string master = withoutLamps(m_master->output());
    EXPECT_EQ(master.find(">_"), std::string::npos) << master;
    EXPECT_EQ(master.find("ZEBConsoleInput\" exits"), std::string::npos) << master;
}

// A terminal gives the session one key at a time: the typist sees each character at once on
// the terminal, the finished line and its answer go to the node's output, the up key recalls
// the line, and the terminal gets its settings back when the node is stopped.
TEST_F(NodeConsoleTest, TerminalSessionEchoesKeysAndRestoresTheTerminal) {
    zeb::test::PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    termios cooked{};
    const int slave = openCookedTerminal(terminal, cooked);
    ASSERT_GE(slave, 0);

    startApplicationNode(terminal.slavePath());
    termios during{};
    ASSERT_EQ(tcgetattr(slave, &during), 0);
    EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u) << "the session reads key by key and echoes itself";

    ASSERT_TRUE(terminal.send("storage XX"));
    const std::string echoed = receiveUntilShown(terminal, ">storage XX_", 5s);
    EXPECT_NE(rendered(echoed).find(">storage XX_"), std::string::npos) << echoed;
    EXPECT_EQ(sessionOutput().find("storage"), std::string::npos) << "nothing is printed before Enter";

    ASSERT_TRUE(terminal.send("_9\r"));
    EXPECT_TRUE(waitForSession(">storage XX_9_\nWrong module name\nOK\n", 20s)) << sessionOutput();
    ASSERT_TRUE(terminal.send("\x1b[A"));
    const std::string recalled = receiveUntilShown(terminal, ">storage XX_9_", 5s);
    EXPECT_NE(rendered(recalled).find(">storage XX_9_"), std::string::npos) << recalled;
    ASSERT_TRUE(terminal.send("\r"));
    // The up key began a fresh line: the empty prompt it left is printed too.
    EXPECT_TRUE(waitForSession("OK\n>_\n>storage XX_9_\nWrong module name\nOK\n", 20s)) << sessionOutput();

    const int status = m_node->signalAndWait(SIGTERM, 10s);
    ASSERT_NE(status, -1);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    termios after{};
    ASSERT_EQ(tcgetattr(slave, &after), 0);
    EXPECT_EQ(after.c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO));
    EXPECT_EQ(after.c_iflag & ICRNL, static_cast<tcflag_t>(ICRNL));
    ::close(slave);
}
