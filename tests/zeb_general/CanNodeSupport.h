#pragma once

// A small simulated node for the CAN tests: module information of an application node
// whose number is chosen at start, the net named per test process, console capture, and a
// process that hands the mails it receives to the test thread.

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>

#include "Base/Hw/Posix/OsShell.h"
#include "Base/Hw/Posix/file_shell_posix.h"
#include "Base/ZEBBasic/Include/ZEBList.h"
#include "Base/ZEBBasic/Source/ConsolePrint.h"
#include "Base/ZEBBasic/Source/DefaultModuleInfo.h"
#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"
#include "Base/ZEBGeneral/Source/ProcessMap.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/ZEBProcess.h"
#include "ZebGeneralTestSupport.h"
#include "tests/support/OsShellForTests.h"

namespace cantest {

using namespace std::chrono_literals;

// Modules 0..3 are application nodes on net 0 with node identifier module + 1; module m
// has hardware unit m.
class TestModuleInfo : public zeb::DefaultModuleInfo {
public:
    std::int32_t node = 0;
    std::string net;

    const char* moduleName(std::int32_t module) const override {
        static thread_local char text[32];
        std::snprintf(text, sizeof(text), "APP %d", static_cast<int>(module));
        return text;
    }
    std::int32_t nodeKind() const override { return 0; }
    std::int32_t nodeNumber() const override { return node; }
    std::int32_t lookupValue(std::int32_t, std::int32_t module) const override { return module + 1; }
    std::int32_t ownModuleNumber() const override { return node; }
    std::int32_t nodeNumberOfModule(std::int32_t module) const override { return module; }
    const char* ownTypeName() const override { return "APP"; }
    std::int32_t nodeNumberOf(std::int32_t, std::int32_t index) const override { return index; }
    std::int32_t nodeKindOfModule(std::int32_t) const override { return 0; }
    const char* boomName() const override { return ""; }
    const char* mainName() const override { return net.c_str(); }
    const char* ownBoomFolderName() const override { return net.c_str(); }
    bool listValues(std::int32_t index, ZEBList<std::int32_t>& list) const override {
        if (index != 0) {
            return false;
        }
        for (std::int32_t m = 0; m < 4; ++m) {
            list.pushBack(m);
        }
        return true;
    }
};

// The net of this test process; a child node is given the parent's net by environment.
inline std::string netNameFor(int pid) {
    return "h9can-" + std::to_string(pid);
}

// Installs the module information once per process (node number and net given then).
inline TestModuleInfo& installNode(std::int32_t node, const std::string& net) {
    static TestModuleInfo* info = [&] {
        auto* i = new TestModuleInfo();
        i->node = node;
        i->net = net;
        zeb::GlobalModuleInfo::instance().install(i);
        return i;
    }();
    prepareNode();
    return *info;
}

inline std::int32_t knownProcess(std::int32_t processId, const char* name) {
    ProcessMap* map = ProcessMap::instance();
    if (!map->isKnown(processId, 0)) {
        map->add(ProcessMapEntry(processId, 0, name));
    }
    return processId;
}

// Everything printed through the console hook, with a bounded wait for a text.
class Console {
public:
    static Console& instance() {
        static auto* c = new Console();
        return *c;
    }
    static int print(const char* format, ...) {
        char text[1024];
        va_list args;
        va_start(args, format);
        const int n = std::vsnprintf(text, sizeof(text), format, args);
        va_end(args);
        Console& c = instance();
        {
            std::lock_guard<std::mutex> lock(c.m_mutex);
            c.m_text += text;
        }
        c.m_changed.notify_all();
        return n;
    }
    void capture() { zeb::setConsolePrintFunction(&Console::print); }
    bool waitFor(const std::string& needle, std::chrono::milliseconds bound = 10s) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, bound, [&] { return m_text.find(needle) != std::string::npos; });
    }
    std::string text() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_text;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text.clear();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_text;
};

// A process that hands every mail it receives to the test thread.
class MailCatcher : public ZEBProcess {
public:
    MailCatcher(std::int32_t processId, const char* name) : ZEBProcess(processId, 20, 16384, 50, name) {}
    void run() override {
        for (;;) {
            ZEBMail mail;
            waitMail(mail);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_mails.push_back(mail);
            }
            m_arrived.notify_all();
        }
    }
    bool next(ZEBMail& out, std::chrono::milliseconds bound = 10s) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_arrived.wait_for(lock, bound, [&] { return !m_mails.empty(); })) {
            return false;
        }
        out = m_mails.front();
        m_mails.pop_front();
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<ZEBMail> m_mails;
};

// A fresh folder on the node's main disk (below the shell's main folder) for the CAN file
// logs, with the disk's write protection lifted while it lives. name() is the folder as the
// driver takes it; file() the host path of a file in it.
class MainDiskLogFolder {
public:
    explicit MainDiskLogFolder(const char* prefix) {
        std::string pattern = std::string(oshMainFolder()) + prefix + "-XXXXXX";
        if (char* made = mkdtemp(pattern.data()); made != nullptr) {
            m_path = made;
            m_name = m_path.substr(m_path.find_last_of('/') + 1);
        }
        m_wasProtected = fshSwitch();
        fshSetSwitch(false);
    }
    ~MainDiskLogFolder() {
        fshSetSwitch(m_wasProtected);
        if (!m_path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    MainDiskLogFolder(const MainDiskLogFolder&) = delete;
    MainDiskLogFolder& operator=(const MainDiskLogFolder&) = delete;

    const std::string& name() const { return m_name; }
    std::string file(const std::string& file) const { return m_path + "/" + file; }

private:
    std::string m_path;
    std::string m_name;
    bool m_wasProtected = true;
};

} // namespace cantest

#include "Base/ZEBGeneral/Source/GlobalResource.h"
#include "Base/ZEBGeneral/Source/ICan.h"
#include "Base/ZEBGeneral/Source/ProcessMailReceiver.h"
#include "Base/ZEBGeneral/Source/ProcessMailSender.h"
#include "Base/ZEBGeneral/Source/UnitStatusCollection.h"

namespace cantest {

inline constexpr std::int32_t kCatcherId = 500;
inline constexpr std::int32_t kMailSenderId = 501;
inline constexpr std::uint32_t kTestAckTimeoutMs = 1500;

// The framework side of one node: net 0, the process-mail sender and a receiver for the
// peer node, a mail catcher (process 500), and the global-resource allocator (with the
// arbiter on node 0). Made once per test process.
struct Node {
    ProcessMailSender* sender = nullptr;
    ProcessMailReceiver* receiver = nullptr;
    MailCatcher* catcher = nullptr;
    GlobalResourceManager* manager = nullptr;
    GlobalResourceAllocate* allocator = nullptr;
};

inline Node& startNode(std::int32_t node, const std::string& net) {
    static Node* made = [&] {
        installNode(node, net);
        Console::instance().capture();
        knownProcess(kCatcherId, "MailCatcher_A");
        knownProcess(kMailSenderId, "MailSender_A");
        auto* n = new Node();
        ICan::init(true, false, nullptr, nullptr, nullptr);
        n->sender = new ProcessMailSender(kTestAckTimeoutMs);
        n->receiver = new ProcessMailReceiver(node == 0 ? 1 : 0);
        n->catcher = new MailCatcher(kCatcherId, "MailCatcher_A");
        if (node == 0) {
            n->manager = new GlobalResourceManager(GlobalResourceManager::kProcessId);
        }
        n->allocator = new GlobalResourceAllocate(-86, ProcessIdent(GlobalResourceManager::kProcessId, 0, 0));
        // Nothing reports liveness in these tests: every unit counts as alive for ten minutes.
        UnitStatusCollection::bind().restartAllForTest(600 * 1000);
        zeb::test::startCreatedThreads();
        return n;
    }();
    return *made;
}

// A mail from process 501 of this node with `length` body bytes 0, 1, 2, ...
inline ZEBMail patternMail(int length, std::int32_t messageId) {
    ZEBMail mail(kMailSenderId, 0);
    for (int i = 0; i < length; ++i) {
        mail.writeUInt8(static_cast<std::uint8_t>(i * 7 + 3));
    }
    mail.setMsgId(messageId);
    return mail;
}

inline bool isPattern(const ZEBMail& mail, int length) {
    if (mail.getLength() != length) {
        return false;
    }
    for (int i = 0; i < length; ++i) {
        if (mail.body()[i] != static_cast<std::uint8_t>(i * 7 + 3)) {
            return false;
        }
    }
    return true;
}

// Bounded wait for a condition that has no signal of its own.
template <class Condition> bool eventually(Condition condition, std::chrono::milliseconds bound = 10s) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        oshSleep(5);
    }
    return true;
}

} // namespace cantest
