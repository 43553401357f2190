// Starts a display-kind node (the net master) and an application node as two programs on a
// simulated CAN net of their own and follows their consoles.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ChildNode.h"
#include "tests/support/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;
using zeb::test::NodeProcess;

// A node program of the pair, started as module 0 on net 1, with its console output
// collected. The node reads console lines from its standard input: it gets none, whatever the
// test program itself was started with.
class PairNode : public NodeProcess {
public:
    PairNode(const std::string& program, const std::string& folder, const std::string& netPrefix)
        : NodeProcess(program, {"0", "-cannet", "1"}, folder,
                      {"ZEB_CAN_NET_PREFIX=" + netPrefix, "ZEB_BIN_DIR=" + binDirectory()}) {
        closeInput();
    }
    bool has(const std::string& text) const { return output().find(text) != std::string::npos; }
};

void writeSysconf(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines) {
        out << line << "\r\n";
    }
}

// Follows both consoles until `done` holds or the limit has passed.
template <class Done>
bool follow(NodeProcess& a, NodeProcess& b, std::chrono::milliseconds limit, Done done) {
    const auto deadline = Clock::now() + limit;
    const auto holds = [&](const std::string&) { return done(); };
    while (Clock::now() < deadline) {
        if (a.waitUntil(holds, std::chrono::milliseconds(50)) ||
            b.waitUntil(holds, std::chrono::milliseconds(50))) {
            return true;
        }
        if (a.outputEnded() && b.outputEnded()) {
            return false;
        }
    }
    return false;
}

class NodePairTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_folder.path().empty());
        std::filesystem::create_directories(m_folder.file("DI_1"));
        std::filesystem::create_directories(m_folder.file("BO_1"));
        m_prefix = "pair" + std::to_string(::getpid()) + "_";
        for (const char* program : {"dispnode", "kestrum"}) {
            if (!NodeProcess::programExists(program)) {
                GTEST_SKIP() << "the node programs are not built in " << NodeProcess::binDirectory();
            }
        }
    }
    zeb::test::TempFolder m_folder{"nodepair"};
    std::string m_prefix;
};

} // namespace

TEST_F(NodePairTest, MasterAndSlaveStartTheSystemTogether) {
    writeSysconf(m_folder.file("DI_1/SYSCONF.TXT"), {"DISP_1 1 1", "BOOM_1 1 1"});
    PairNode master("dispnode", m_folder.path(), m_prefix);
    PairNode slave("kestrum", m_folder.path(), m_prefix);
    ASSERT_TRUE(master.started());
    ASSERT_TRUE(slave.started());
    const bool started = follow(master, slave, std::chrono::seconds(30),
                                [&] { return master.has("System started") && slave.has("System started"); });
    EXPECT_TRUE(started) << "master (" << master.endText() << "):\n"
                         << master.output() << "\nslave (" << slave.endText() << "):\n"
                         << slave.output();
    EXPECT_TRUE(master.has("I'm the net master"));
    EXPECT_TRUE(slave.has("I'm a net slave"));
    EXPECT_TRUE(master.has("Got PreOperational Mail from BO_1"));
    EXPECT_TRUE(slave.has("Configuration loaded with CfgId = 171"));
    EXPECT_TRUE(master.has("System prestarted"));
    EXPECT_TRUE(slave.has("System prestarted"));
    EXPECT_TRUE(slave.has("System start command received"));
    // Both built their data base before the base processes, and each keeps its NV-RAM in its
    // own folder: two nodes in one working folder must not share (or fight over) one file.
    EXPECT_TRUE(master.has("db isInitReady"));
    EXPECT_TRUE(slave.has("db isInitReady"));
    EXPECT_TRUE(std::filesystem::exists(m_folder.file("DI_1/NVSRAMDI_1.DAT")));
    EXPECT_TRUE(std::filesystem::exists(m_folder.file("BO_1/NVSRAMBO_1.DAT")));
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("NVSRAMDI_1.DAT")));
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("NVSRAMBO_1.DAT")));
    // Only the application node runs its storage command after the start.
    EXPECT_TRUE(follow(master, slave, std::chrono::seconds(10), [&] {
        return slave.has("CMD: STORAGE DI_1");
    })) << slave.output();
    EXPECT_FALSE(master.has("CMD: STORAGE"));
    // The master hears its own heartbeat nowhere, yet never declares itself silent.
    EXPECT_FALSE(master.has("Removes DI_1 from SystemConfiguration"));
    // The boom's heartbeat told the master that its I/O start was done, and once started its
    // slower heartbeat keeps it connected (a silent boom is disconnected after 3.5 s).
    EXPECT_TRUE(master.has("Io init done in BO_1"));
    follow(master, slave, std::chrono::milliseconds(4500), [] { return false; });
    EXPECT_FALSE(master.has("Disconnect BO_1")) << master.output();
    // A start-up that addresses processes of absent nodes, or items of another node kind,
    // is reported on the console.
    EXPECT_FALSE(master.has("ASSERT:")) << master.output();
    EXPECT_FALSE(slave.has("ASSERT:")) << slave.output();
}

TEST_F(NodePairTest, WithoutAConfigurationFileNobodyStarts) {
    PairNode master("dispnode", m_folder.path(), m_prefix);
    PairNode slave("kestrum", m_folder.path(), m_prefix);
    ASSERT_TRUE(master.started());
    ASSERT_TRUE(slave.started());
    const bool told = follow(master, slave, std::chrono::seconds(30), [&] {
        return master.has("Configuration error: No configuration file") &&
               slave.has("Configuration error: No configuration loaded");
    });
    EXPECT_TRUE(told) << "master:\n" << master.output() << "\nslave:\n" << slave.output();
    // A little longer: neither may go on to the start.
    follow(master, slave, std::chrono::seconds(2), [] { return false; });
    EXPECT_FALSE(master.has("System prestarted"));
    EXPECT_FALSE(slave.has("System prestarted"));
    EXPECT_FALSE(master.has("System started"));
    EXPECT_FALSE(slave.has("System started"));
}

// The second start finds the NV-RAM, the persistent data and its signature that the first
// left in each node's folder and takes them over without complaint.
TEST_F(NodePairTest, ARestartedPairStartsFromWhatItKept) {
    writeSysconf(m_folder.file("DI_1/SYSCONF.TXT"), {"DISP_1 1 1", "BOOM_1 1 1"});
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        PairNode master("dispnode", m_folder.path(), m_prefix);
        PairNode slave("kestrum", m_folder.path(), m_prefix);
        ASSERT_TRUE(master.started());
        ASSERT_TRUE(slave.started());
        const bool started = follow(master, slave, std::chrono::seconds(30), [&] {
            return master.has("System started") && slave.has("CMD: STORAGE DI_1");
        });
        EXPECT_TRUE(started) << "master:\n" << master.output() << "\nslave:\n" << slave.output();
        EXPECT_FALSE(master.has("ASSERT:")) << master.output();
        EXPECT_FALSE(slave.has("ASSERT:")) << slave.output();
    }
}
