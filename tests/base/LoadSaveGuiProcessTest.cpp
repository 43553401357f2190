#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Base/Base/Source/BaseMails.h"
#include "Base/Base/Source/LoadSaveGuiProcess.h"
#include "Base/Base/Source/SystemConfiguration.h"
#include "Base/Hw/Posix/Mailbox.h"
#include "Base/ZEBGeneral/Source/BaseProcessTable.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/OwnNode.h"
#include "Base/ZEBGeneral/Source/ProcessMap.h"
#include "tests/base/FakeDbItemAccess.h"
#include "tests/support/OsShellForTests.h"

using zeb::test::FakeDbItemAccess;
using Write = FakeDbItemAccess::Write;

namespace {
constexpr std::int32_t kServer = -5501;
constexpr std::int32_t kUnitItem = -9001;
constexpr std::int32_t kValueItem = -9002;
constexpr std::int32_t kEventFlag = -178; // DBI_LS_EVENT_D

// Everything the process did, in order: item writes ("-100015=-36") and requests
// ("ftp 4 node=0 first=3 second=12 id=-22").
class Journal {
public:
    void add(const std::string& line) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    }
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto out = std::move(m_lines);
        m_lines.clear();
        return out;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

std::string describe(const Write& w) {
    std::string value;
    if (std::holds_alternative<bool>(w.value)) {
        value = std::get<bool>(w.value) ? "true" : "false";
    } else if (std::holds_alternative<std::int32_t>(w.value)) {
        value = std::to_string(std::get<std::int32_t>(w.value));
    }
    return std::to_string(w.id) + "=" + value;
}

class FakeMap : public ILoadSaveProcessMap {
public:
    bool findButton(std::int32_t id, LoadSaveMapEntry& entry) override { return find(buttons, id, entry); }
    bool findFileBox(std::int32_t id, LoadSaveMapEntry& entry) override { return find(boxes, id, entry); }
    std::map<std::int32_t, LoadSaveMapEntry> buttons;
    std::map<std::int32_t, LoadSaveMapEntry> boxes;

private:
    std::mutex m_mutex;
    bool find(std::map<std::int32_t, LoadSaveMapEntry>& table, std::int32_t id, LoadSaveMapEntry& entry) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = table.find(id);
        if (found == table.end()) {
            return false;
        }
        entry = found->second;
        return true;
    }
};

// The node's proxy with scripted load/save hand-shakes.
class FakeFtp : public LocalCanFtpClientProxy {
public:
    explicit FakeFtp(Journal& journal) : m_journal(journal) {}
    std::int32_t loadSave(std::int32_t code, std::int32_t node, const LoadSaveMail::Requester& d,
                          std::int32_t id, const ZEBFileInfo& file) override {
        m_journal.add("ftp " + std::to_string(code) + " node=" + std::to_string(node) +
                      " first=" + std::to_string(d.first) + " second=" + std::to_string(d.second) +
                      " id=" + std::to_string(id) +
                      (file.name().isEmpty() ? "" : " file=" + std::string(file.name().text())));
        std::lock_guard<std::mutex> lock(m_mutex);
        if (results.empty()) {
            return 0;
        }
        const std::int32_t r = results.front();
        results.erase(results.begin());
        return r;
    }
    void script(std::vector<std::int32_t> r) {
        std::lock_guard<std::mutex> lock(m_mutex);
        results = std::move(r);
    }

private:
    Journal& m_journal;
    std::mutex m_mutex;
    std::vector<std::int32_t> results;
};

std::mutex g_aliveMutex;
std::set<std::int32_t> g_alive;
bool aliveQuery(std::uint32_t key) {
    std::lock_guard<std::mutex> lock(g_aliveMutex);
    return g_alive.count(static_cast<std::int32_t>(key & 0xFFFF)) != 0;
}
void setAlive(std::set<std::int32_t> units) {
    std::lock_guard<std::mutex> lock(g_aliveMutex);
    g_alive = std::move(units);
}

LoadSaveMapEntry entry(std::int32_t operation, std::int32_t node) {
    LoadSaveMapEntry e;
    e.operation = operation;
    e.targetNode = node;
    e.server = ProcessIdent(kServer, 0, ownNodeNumber());
    e.unitItemId = kUnitItem;
    e.valueItemId = kValueItem;
    return e;
}

// One process for the whole test program (processes live until the program ends), with a
// stand-in map, file-transfer proxy, database and load/save server, and a mailbox that
// takes what goes to other nodes (pop-ups for the display, copies for the ZEV).
struct Node {
    Journal journal;
    FakeDbItemAccess db;
    FakeMap map;
    FakeFtp ftp{journal};
    OSH_Mailbox server;
    OSH_Mailbox remote;
    LoadSaveGuiProcess* process = nullptr;

    Node() {
        zeb::test::ensureOsShell();
        ProcessMap* processes = ProcessMap::instance();
        if (!processes->isKnown(-57, ownNodeNumber())) {
            registerBaseProcessIds();
        }
        if (!processes->isKnown(kServer, ownNodeNumber())) {
            processes->add(ProcessMapEntry(kServer, 0, "LoadSaveServer_A"));
        }
        db.define(LoadSaveGuiProcess::kLocalStatus, IDbItemAccess::kLong);
        db.define(LoadSaveGuiProcess::kLocalDone, IDbItemAccess::kBool);
        db.define(LoadSaveGuiProcess::kCanStatus, IDbItemAccess::kLong);
        db.define(LoadSaveGuiProcess::kCanDone, IDbItemAccess::kBool);
        db.define(LoadSaveGuiProcess::kBatchStepDone, IDbItemAccess::kBool);
        db.define(kEventFlag, IDbItemAccess::kBool);
        db.define(kUnitItem, IDbItemAccess::kLong, "", std::int32_t{3});
        db.define(kValueItem, IDbItemAccess::kLong, "", std::int32_t{12});
        db.onWrite = [this](const Write& w) { journal.add(describe(w)); };
        setUnitAliveQuery(&aliveQuery);

        oshCreateMailbox(server, ZEBMail::mailSize(), 10, "LsServerMbx");
        MailServer::instance()->registerMailBox(ProcessIdent(kServer, 0, ownNodeNumber()), server);
        oshCreateMailbox(remote, ZEBMail::mailSize(), 50, "LsRemoteMbx");
        MailServer::instance()->setRemoteMailBox(remote);

        process = new LoadSaveGuiProcess(map, &ftp, &db);
        zeb::test::startCreatedThreads();
        // The start writes -32 into -100015.
        db.waitForWrites(1, 3000);
    }

    void send(Message& message) {
        ZEBMail mail(-5502, 0);
        message.toMail(mail);
        ASSERT_TRUE(MailServer::instance()->sendMailTimeout(process->processIdent(), mail, 3000));
    }
    void button(std::int32_t id) {
        CmdButtonMail m;
        m.buttonId = id;
        send(m);
    }
    void control(std::int32_t command) {
        LoadSaveControlMail m(command);
        send(m);
    }
    // Waits until `count` more item writes were made than `base`; then the journal.
    std::vector<std::string> after(std::size_t base, std::size_t count) {
        EXPECT_TRUE(db.waitForWrites(base + count, 3000)) << "writes expected: " << count;
        return journal.take();
    }
    std::size_t writes() { return db.writes().size(); }
    // Mails are handled in order: once a later request has written, every step of the
    // earlier ones (copies and requests that write nothing) is done.
    void settle() {
        map.boxes[-64] = entry(0, 0);
        FileBoxMail last;
        last.fileBoxId = -64;
        const std::size_t base = writes();
        send(last);
        after(base, 1);
    }
    // Mails that went to other nodes: message id and receiver process id.
    std::vector<std::pair<std::int32_t, std::int32_t>> remoteMails() {
        std::vector<std::pair<std::int32_t, std::int32_t>> out;
        ZEBMail mail;
        while (oshTryReceiveMail(remote, mail.image())) {
            out.emplace_back(mail.getMsgId(), mail.getReceiver().processId());
        }
        return out;
    }
    // Answers the next load/save request with the result, after sending `meanwhile` (if
    // any) to the process; returns the request's operation and file name.
    std::pair<std::int32_t, std::string> serve(std::int32_t result, Message* meanwhile = nullptr) {
        ZEBMail mail;
        if (!oshReceiveMailTimeout(server, mail.image(), 3000)) {
            ADD_FAILURE() << "no load/save request";
            return {-1, ""};
        }
        LoadSaveMail request;
        request.fromMail(mail);
        journal.add("served op=" + std::to_string(request.operation()) + " id=" +
                    std::to_string(request.status()) + " first=" + std::to_string(request.requester().first));
        if (meanwhile != nullptr) {
            send(*meanwhile);
        }
        LoadSaveReplyMail reply;
        reply.result = result;
        ZEBMail out(kServer, 0);
        reply.toMail(out);
        EXPECT_TRUE(MailServer::instance()->sendMailTimeout(process->processIdent(), out, 3000));
        return {request.operation(), request.first().name().text()};
    }
    void reset() {
        db.waitForWrites(1, 3000);
        journal.take();
        remoteMails();
        setAlive({0, 3});
        SystemConfiguration::instance().setValue(SystemConfiguration::CCI_1, 0);
        db.set(kEventFlag, 0, false);
    }
};

Node& node() {
    static Node* n = new Node();
    n->reset();
    return *n;
}
} // namespace

TEST(LoadSaveGuiProcessTest, StatusCodesOfSingleTransfers) {
    Node& n = node();
    n.map.buttons[-30] = entry(1, 0);
    struct Case {
        std::int32_t result;
        std::int32_t status;
    } cases[] = {{0, -32}, {1, -33}, {2, -40}, {3, -37}, {7, -33}, {9, -33}};
    for (const auto& c : cases) {
        n.ftp.script({c.result});
        const std::size_t base = n.writes();
        n.button(-30);
        EXPECT_EQ(
            n.after(base, 4),
            (std::vector<std::string>{"-100015=-36", "-100014=false", "ftp 4 node=0 first=3 second=12 id=-30",
                                      "-100015=" + std::to_string(c.status), "-100014=true"}))
            << c.result;
    }
    // A target node that is not alive fails without a transfer.
    setAlive({3});
    const std::size_t base = n.writes();
    n.button(-30);
    EXPECT_EQ(n.after(base, 4),
              (std::vector<std::string>{"-100015=-36", "-100014=false", "-100015=-33", "-100014=true"}));
    // A unit item naming a unit that is not alive resolves to -1.
    n.map.buttons[-31] = entry(0, 0);
    setAlive({0});
    const std::size_t base2 = n.writes();
    n.button(-31);
    EXPECT_EQ(n.after(base2, 4), (std::vector<std::string>{"-100005=-36", "-100006=false",
                                                           "ftp 3 node=0 first=-1 second=12 id=-31",
                                                           "-100005=-32", "-100006=true"}));
    // Pop-ups went to the display: -6 twice per CAN transfer kind, -7 for the local one.
    const auto remote = n.remoteMails();
    ASSERT_FALSE(remote.empty());
    for (const auto& m : remote) {
        EXPECT_EQ(m.first, GuiPopupMail::kMessageId);
    }
}

TEST(LoadSaveGuiProcessTest, BatchKeepsItsFirstFailure) {
    Node& n = node();
    n.map.buttons[-30] = entry(1, 0);
    n.map.buttons[-32] = entry(4, 0);
    n.ftp.script({0, 2, 0});
    std::size_t base = n.writes();
    n.control(LoadSaveControlMail::kBatchStart);
    n.button(-30);
    n.button(-30);
    n.button(-30);
    n.control(LoadSaveControlMail::kBatchEnd);
    EXPECT_EQ(
        n.after(base, 10),
        (std::vector<std::string>{"-100015=-36", "-100014=false",                                           //
                                  "-100027=false", "ftp 4 node=0 first=3 second=12 id=-30", "-100027=true", //
                                  "-100027=false", "ftp 4 node=0 first=3 second=12 id=-30", "-100027=true", //
                                  "-100027=false", "ftp 4 node=0 first=3 second=12 id=-30", "-100027=true", //
                                  "-100015=-40", "-100014=true"}));

    // A successful server step after a failed one does not turn the batch into a success.
    n.ftp.script({1});
    base = n.writes();
    n.control(LoadSaveControlMail::kBatchStart);
    n.button(-30);
    n.button(-32);
    EXPECT_EQ(n.serve(0).first, 1);
    n.control(LoadSaveControlMail::kBatchEnd);
    const auto journal = n.after(base, 8);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal[journal.size() - 2], "-100015=-33");
    EXPECT_EQ(journal.back(), "-100014=true");
}

TEST(LoadSaveGuiProcessTest, MailsArrivingDuringAServerRequestAreHandledAfterTheReply) {
    Node& n = node();
    n.map.buttons[-32] = entry(4, 0);
    n.map.buttons[-33] = entry(2, 0);
    const std::size_t base = n.writes();
    n.button(-32);
    CmdButtonMail other;
    other.buttonId = -33;
    EXPECT_EQ(n.serve(5, &other).first, 1);
    // A last request that writes marks the end of the deferred one (which writes nothing).
    n.map.boxes[-64] = entry(0, 0);
    FileBoxMail last;
    last.fileBoxId = -64;
    n.send(last);
    const auto journal = n.after(base, 5);
    EXPECT_EQ(journal, (std::vector<std::string>{"-100015=-36", "-100014=false", "served op=1 id=-32 first=3",
                                                 "-100015=-40", "-100014=true",
                                                 "ftp 5 node=0 first=3 second=12 id=-33", "-100006=true"}));
}

TEST(LoadSaveGuiProcessTest, FileBoxRequests) {
    Node& n = node();
    n.map.boxes[-60] = entry(3, 0);
    n.map.boxes[-61] = entry(0, 0);
    n.map.boxes[-62] = entry(1, 0);

    FileBoxMail box;
    box.fileBoxId = -60;
    box.file.setName(ZEBString("PARAM.DBL"), false);
    std::size_t base = n.writes();
    n.send(box);
    const auto served = n.serve(6);
    EXPECT_EQ(served.first, 0);
    EXPECT_EQ(served.second, "PARAM.DBL");
    EXPECT_EQ(n.after(base, 4),
              (std::vector<std::string>{"-100005=-36", "-100006=false", "served op=0 id=-60 first=3",
                                        "-100005=-37", "-100006=true"}));

    // A request without a transfer does not leave the status running.
    box.fileBoxId = -61;
    base = n.writes();
    n.send(box);
    EXPECT_EQ(n.after(base, 1), (std::vector<std::string>{"-100006=true"}));
    EXPECT_EQ(n.db.value<std::int32_t>(LoadSaveGuiProcess::kLocalStatus), -37);

    box.fileBoxId = -62;
    n.ftp.script({0});
    base = n.writes();
    n.send(box);
    EXPECT_EQ(n.after(base, 4),
              (std::vector<std::string>{"-100015=-36", "-100014=false",
                                        "ftp 4 node=0 first=3 second=12 id=-62 file=PARAM.DBL", "-100015=-32",
                                        "-100014=true"}));
    // Unknown ids are ignored.
    box.fileBoxId = -63;
    n.send(box);
    n.button(-34);
}

TEST(LoadSaveGuiProcessTest, ButtonIsCopiedToTheZevWhenItAsks) {
    Node& n = node();
    n.map.buttons[-22] = entry(1, 0);
    SystemConfiguration::instance().setValue(SystemConfiguration::CCI_1, 1);
    setAlive({0, 3, 7});
    std::size_t base = n.writes();
    n.button(-22); // flag item false: no copy
    n.after(base, 4);
    n.settle();
    n.db.set(kEventFlag, 0, true);
    n.button(-22);
    int copies = 0;
    ZEBMail mail;
    while (copies == 0 && oshReceiveMailTimeout(n.remote, mail.image(), 3000)) {
        if (mail.getMsgId() == CmdButtonMail::kMessageId) {
            EXPECT_EQ(mail.getReceiver().processId(), LoadSaveGuiProcess::kZevProcessId);
            ++copies;
        }
    }
    n.db.set(kEventFlag, 0, false);
    // Mails are handled in order: once this one's writes are seen, every copy is out.
    base = n.writes();
    n.button(-22);
    n.after(base, 4);
    for (const auto& m : n.remoteMails()) {
        copies += m.first == CmdButtonMail::kMessageId ? 1 : 0;
    }
    EXPECT_EQ(copies, 1);
}

TEST(LoadSaveGuiProcessTest, ResultMapping) {
    EXPECT_EQ(LoadSaveGuiProcess::mapReply(0), 0);
    EXPECT_EQ(LoadSaveGuiProcess::mapReply(5), 2);
    EXPECT_EQ(LoadSaveGuiProcess::mapReply(6), 3);
    EXPECT_EQ(LoadSaveGuiProcess::mapReply(2), 1);
}
