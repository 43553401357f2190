#include <fcntl.h>
#include <gtest/gtest.h>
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
#include "tests/support/ChildNode.h"
#include "tests/support/TempFolder.h"

// Two nodes as two programs: this test process is node 0, a second copy of the test program,
// started with the node arguments "1 -cannet 1", is node 1. The child takes commands on its
// standard input and answers on its standard output.

namespace {

using namespace std::chrono_literals;
using zeb::test::say;

constexpr std::int32_t kResource = 7;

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
    // The peer node: a second copy of this program, talked to over pipes.
    zeb::test::ChildNode child({"ZEB_H9_CHILD=1", "ZEB_H9_NET=" + net}, "CanNodeChild.Run",
                               zeb::test::ChildNode::Match::Contains);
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
