#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Base/Hw/Posix/PcCommandLine.h"
#include "Base/ZEBGeneral/Source/Can.h"
#include "Base/ZEBGeneral/Source/GlobalResource.h"
#include "Base/ZEBGeneral/Source/ICan.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "CanNodeSupport.h"
#include "tests/support/TempFolder.h"

// Two nodes as two programs: this test process is node 0, a second copy of the test program,
// started with the node arguments "1 -cannet 1", is node 1. The child takes commands on its
// standard input and answers on its standard output.

namespace {

using namespace std::chrono_literals;

constexpr std::int32_t kResource = 7;

void say(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

class ChildNode {
public:
    explicit ChildNode(const std::string& net) {
        int in[2];
        int out[2];
        if (pipe(in) != 0 || pipe(out) != 0) {
            return;
        }
        // Everything the child needs is prepared before fork: only exec follows it.
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            env.emplace_back(*e);
        }
        env.push_back("ZEB_H9_CHILD=1");
        env.push_back("ZEB_H9_NET=" + net);
        std::vector<char*> envp;
        for (auto& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        std::string exe = "/proc/self/exe";
        std::string a1 = "1", a2 = "-cannet", a3 = "1", a4 = "--gtest_filter=CanNodeChild.Run";
        char* argv[] = {exe.data(), a1.data(), a2.data(), a3.data(), a4.data(), nullptr};
        m_pid = fork();
        if (m_pid == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            close(in[1]);
            close(out[0]);
            execve("/proc/self/exe", argv, envp.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        m_toChild = in[1];
        m_fromChild = out[0];
    }
    ~ChildNode() {
        if (m_toChild >= 0) {
            close(m_toChild);
        }
        if (m_pid > 0 && !m_reaped) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_fromChild >= 0) {
            close(m_fromChild);
        }
    }

    bool started() const { return m_pid > 0; }
    void command(const std::string& line) {
        const std::string text = line + "\n";
        (void)!write(m_toChild, text.data(), text.size());
    }
    // Waits for an output line that contains the needle; false at the bound or at the end.
    bool waitFor(const std::string& needle, std::chrono::milliseconds bound = 20s) {
        const auto end = std::chrono::steady_clock::now() + bound;
        for (;;) {
            for (std::size_t nl; (nl = m_buffer.find('\n')) != std::string::npos;) {
                const std::string line = m_buffer.substr(0, nl);
                m_buffer.erase(0, nl + 1);
                m_seen += line + "\n";
                if (line.find(needle) != std::string::npos) {
                    return true;
                }
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return false;
            }
            pollfd p{m_fromChild, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) {
                return false;
            }
            char chunk[512];
            const ssize_t n = read(m_fromChild, chunk, sizeof(chunk));
            if (n <= 0) {
                return false;
            }
            m_buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }
    // The exit code, or -1 when the child did not end within the bound.
    int finish(std::chrono::milliseconds bound = 10s) {
        const auto end = std::chrono::steady_clock::now() + bound;
        int status = 0;
        while (std::chrono::steady_clock::now() < end) {
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_reaped = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            oshSleep(10);
        }
        return -1;
    }
    const std::string& seen() const { return m_seen; }

private:
    pid_t m_pid = -1;
    int m_toChild = -1;
    int m_fromChild = -1;
    bool m_reaped = false;
    std::string m_buffer;
    std::string m_seen;
};

struct LogLine {
    int status, id, cfc, module, length;
    std::vector<int> data;
};

std::vector<LogLine> readLog(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<LogLine> lines;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string time;
        LogLine l{};
        if (!(fields >> time >> l.status >> l.id >> l.cfc >> l.module >> l.length) ||
            time.find('.') == std::string::npos) {
            continue;
        }
        std::string byte;
        while (fields >> byte) {
            l.data.push_back(std::stoi(byte, nullptr, 16));
        }
        lines.push_back(l);
    }
    return lines;
}

} // namespace

// Node 1's program. Skipped unless started by the two-node test.
TEST(CanNodeChild, Run) {
    if (std::getenv("ZEB_H9_CHILD") == nullptr) {
        GTEST_SKIP() << "runs only as the second node of the two-node tests";
    }
    alarm(90);
    if (pcNodeArgument() != 1 || commandLineValue("-cannet") != 1) {
        say("BADARGS");
        std::_Exit(3);
    }
    cantest::Node& node = cantest::startNode(pcNodeArgument(), std::getenv("ZEB_H9_NET"));
    say("READY");
    GlobalResource resource(kResource);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "MAIL?") {
            ZEBMail mail;
            if (!node.catcher->next(mail, 20s)) {
                say("MAIL NONE");
            } else if (cantest::isPattern(mail, 200) && mail.getMsgId() == -32733 &&
                       mail.getSender() == ProcessIdent(cantest::kMailSenderId, 0, 0)) {
                say("MAIL OK");
            } else {
                say("MAIL BAD");
            }
        } else if (line == "LOCK") {
            resource.lock();
            say("LOCKED");
        } else if (line == "UNLOCK") {
            resource.unlock();
            say("UNLOCKED");
        } else if (line == "EXIT") {
            break;
        }
    }
    std::fflush(stdout);
    std::_Exit(0);
}

TEST(TwoNodeTest, MailCrossesTheBusAndAGlobalResourceExcludesAcrossNodes) {
    const std::string net = cantest::netNameFor(getpid());
    cantest::Node& node = cantest::startNode(0, net);
    ChildNode child(net);
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.waitFor("READY")) << child.seen();

    // A 200-byte mail from this node's process 501 to process 500 of node 1, with the CAN
    // log written as text.
    cantest::MainDiskLogFolder folder("h9twonode");
    Can::setCanFileLogFormat(true, false);
    Can::setCanLogFolder(folder.name().c_str());
    ICan::setLogging(true, 0);
    const int delivered = node.sender->deliveredCount();
    ZEBMail mail = cantest::patternMail(200, -32733);
    ASSERT_TRUE(MailServer::instance()->sendMailTimeout(ProcessIdent(cantest::kCatcherId, 0, 1), mail, 1000));
    child.command("MAIL?");
    EXPECT_TRUE(child.waitFor("MAIL OK")) << child.seen();
    EXPECT_TRUE(cantest::eventually([&] { return node.sender->deliveredCount() == delivered + 1; }));
    ICan::setLogging(false, 0);
    Can::setCanFileLogFormat(false, false);
    Can::setCanLogFolder(nullptr);

    std::string name = ICan::net(0)->logBaseName() + ".TXT";
    for (char& c : name) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const std::vector<LogLine> log = readLog(folder.file(name));
    int headers = 0, segments = 0;
    std::vector<int> acks;
    for (const LogLine& l : log) {
        if (l.cfc == 8) {
            ++headers;
            EXPECT_EQ(l.id, 8 * 128 + 1);
            EXPECT_EQ(l.status, 0);
            EXPECT_EQ(l.data, (std::vector<int>{0xC8, 0x11, 0xF5, 0xF4, 0x00, 0x10, 0x80, 0x23}));
        } else if (l.cfc == 9) {
            EXPECT_EQ(l.data.at(0), segments);
            EXPECT_EQ(l.length, segments < 28 ? 8 : 5);
            ++segments;
        } else if (l.cfc == 10) {
            EXPECT_EQ(l.status, 9);
            EXPECT_EQ(l.module, 1);
            acks.push_back(l.data.at(0));
        }
    }
    EXPECT_EQ(headers, 1);
    EXPECT_EQ(segments, 29);
    EXPECT_EQ(acks, (std::vector<int>{0x03, 0x01}));

    // Node 1 holds the resource: this node waits until it is given back.
    child.command("LOCK");
    ASSERT_TRUE(child.waitFor("LOCKED")) << child.seen();
    std::promise<void> gotIt;
    std::promise<void> giveBack;
    auto gotItF = gotIt.get_future();
    auto holder = std::async(std::launch::async, [&] {
        GlobalResource resource(kResource);
        resource.lock();
        gotIt.set_value();
        giveBack.get_future().wait();
        resource.unlock();
    });
    EXPECT_EQ(gotItF.wait_for(300ms), std::future_status::timeout);
    child.command("UNLOCK");
    EXPECT_TRUE(child.waitFor("UNLOCKED")) << child.seen();
    if (gotItF.wait_for(10s) != std::future_status::ready) {
        // The holder thread cannot be abandoned while it waits in lock: end here.
        ADD_FAILURE() << "lock not granted after the other node's unlock";
        std::_Exit(1);
    }

    // And the other way round, while this node holds it.
    child.command("LOCK");
    EXPECT_FALSE(child.waitFor("LOCKED", 300ms));
    giveBack.set_value();
    if (holder.wait_for(10s) != std::future_status::ready) {
        ADD_FAILURE() << "unlock not acknowledged";
        std::_Exit(1);
    }
    EXPECT_TRUE(child.waitFor("LOCKED")) << child.seen();
    child.command("UNLOCK");
    EXPECT_TRUE(child.waitFor("UNLOCKED")) << child.seen();

    child.command("EXIT");
    EXPECT_EQ(child.finish(), 0);
}
