// Starts a display-kind node (the net master) and an application node as two programs on a
// simulated CAN net of their own and follows their consoles.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

// One started node program with its console output collected from a pipe.
class NodeProgram {
public:
    NodeProgram(const std::string& binDirectory, const std::string& program, const std::string& module,
                const std::string& folder, const std::string& netPrefix) {
        // Everything the child needs is made before the fork: after it, only system calls.
        const std::string path = binDirectory + "/" + program;
        std::vector<std::string> environment{"ZEB_CAN_NET_PREFIX=" + netPrefix,
                                             "ZEB_BIN_DIR=" + binDirectory};
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (entry.rfind("ZEB_CAN_NET_PREFIX=", 0) != 0 && entry.rfind("ZEB_BIN_DIR=", 0) != 0) {
                environment.push_back(entry);
            }
        }
        std::vector<char*> envp;
        for (std::string& entry : environment) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        std::string moduleArg = module;
        std::string netOption = "-cannet";
        std::string netNumber = "1";
        std::string programArg = path;
        char* argv[] = {programArg.data(), moduleArg.data(), netOption.data(), netNumber.data(), nullptr};
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            // The node reads console lines from its standard input: give it none, whatever the
            // test program itself was started with.
            const int nothing = ::open("/dev/null", O_RDONLY);
            if (nothing >= 0) {
                ::dup2(nothing, 0);
            }
            ::dup2(fds[1], 1);
            ::dup2(fds[1], 2);
            if (::chdir(folder.c_str()) != 0) {
                ::_exit(126);
            }
            ::execve(path.c_str(), argv, envp.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        m_fd = fds[0];
    }
    ~NodeProgram() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    NodeProgram(const NodeProgram&) = delete;
    NodeProgram& operator=(const NodeProgram&) = delete;

    bool started() const { return m_pid > 0 && m_fd >= 0; }
    const std::string& output() const { return m_output; }
    bool has(const std::string& text) const { return m_output.find(text) != std::string::npos; }

    // Takes what the program has written so far, waiting at most ms for something.
    void collect(int ms) {
        if (m_closed) {
            ::poll(nullptr, 0, ms);
            return;
        }
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, ms) > 0) {
            char buffer[4096];
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n > 0) {
                m_output.append(buffer, static_cast<std::size_t>(n));
            } else {
                m_closed = true;
            }
        }
    }
    // The program has ended (its console closed).
    bool ended() const { return m_closed; }
    // How the program ended, for a failure message.
    std::string endText() {
        int status = 0;
        if (m_pid > 0 && ::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            m_endText = WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
                                          : "signal " + std::to_string(WTERMSIG(status));
        }
        return m_endText;
    }

private:
    pid_t m_pid = -1;
    int m_fd = -1;
    bool m_closed = false;
    std::string m_endText = "running";
    std::string m_output;
};

// Absolute, because each program starts in its own folder.
std::string binDir() {
    const char* dir = std::getenv("ZEB_BIN_DIR");
    return std::filesystem::absolute(dir != nullptr ? dir : "bin").string();
}

void writeSysconf(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines) {
        out << line << "\r\n";
    }
}

// Follows both consoles until `done` holds or the limit has passed.
template <class Done>
bool follow(NodeProgram& a, NodeProgram& b, std::chrono::milliseconds limit, Done done) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        a.collect(50);
        b.collect(50);
        if (done()) {
            return true;
        }
        if (a.ended() && b.ended()) {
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
            if (!std::filesystem::exists(binDir() + "/" + program)) {
                GTEST_SKIP() << "the node programs are not built in " << binDir();
            }
        }
    }
    zeb::test::TempFolder m_folder{"nodepair"};
    std::string m_prefix;
};

} // namespace

TEST_F(NodePairTest, MasterAndSlaveStartTheSystemTogether) {
    writeSysconf(m_folder.file("DI_1/SYSCONF.TXT"), {"DISP_1 1 1", "BOOM_1 1 1"});
    NodeProgram master(binDir(), "dispnode", "0", m_folder.path(), m_prefix);
    NodeProgram slave(binDir(), "kestrum", "0", m_folder.path(), m_prefix);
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
    NodeProgram master(binDir(), "dispnode", "0", m_folder.path(), m_prefix);
    NodeProgram slave(binDir(), "kestrum", "0", m_folder.path(), m_prefix);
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
        NodeProgram master(binDir(), "dispnode", "0", m_folder.path(), m_prefix);
        NodeProgram slave(binDir(), "kestrum", "0", m_folder.path(), m_prefix);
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
