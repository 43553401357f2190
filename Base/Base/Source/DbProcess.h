#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <vector>

#include "Base/Base/Source/DataBase.h"
#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBGeneral/Source/ZEBFileInfo.h"
#include "Base/ZEBGeneral/Source/ZEBProcess.h"

class ZEBMail;
namespace zeb {
class IModuleInfo;
}

// The database process of a node: loads and saves the node's parameters (.dbl image) on
// request, and is the end point of the database mails between the nodes (DbMails.h).
//
// Between the nodes: when it starts it tells the database processes of the other nodes
// that its database is up (DbStatusMail 1; the answer carries status 2 so that it is not
// answered again); each side then reports status 1 to its database's status receivers and
// subscribes again the elements its mirror watches on that unit. DbStatusMail 0 (sent by
// announceStop) reports the node gone, and so does the loss of the peer's unit in the
// unit-status collection. The owner of an element keeps the subscriptions of
// each peer once, so a repeated subscription only sends the current value again.
//
// Peers are known by their hardware unit (display 1 is unit 10, boom 1 unit 0): a process
// address holds only the node's instance, which a display shares with a boom, so the unit
// of a sender is made from its instance and the node kind of its process id. Items of
// other units are addressed by database unit (the application's instance); their owner is
// the application node of that instance.
class DbProcess : public ZEBProcess, public IDbRemoteLink {
public:
    static constexpr std::int32_t kPriority = 7;
    static constexpr std::int32_t kStackSize = 16384;
    static constexpr std::int32_t kMailboxLength = 100;
    // Load/save request kinds served.
    static constexpr std::int32_t kKindParameters = -16;
    static constexpr std::int32_t kKindParametersAlt = -17;
    // Reply results.
    static constexpr std::int32_t kResultOk = 0;
    static constexpr std::int32_t kResultRefused = 1;
    static constexpr std::int32_t kResultCannotOpen = 5;
    static constexpr std::int32_t kResultFormat = 6;
    // Status of the answer to a peer's status 1.
    static constexpr std::int32_t kStatusAnswer = 2;
    // How often the liveness of the peers that are up is looked at.
    static constexpr std::int32_t kLivenessPollMs = 500;
    // The start-up state from which a node's base processes (this one among them) run.
    static constexpr std::int32_t kBaseProcessesState = 4;

    // -44 for module kind 0, -42 for 1, -43 for 6, -2 otherwise.
    static std::int32_t processIdFor(std::int32_t nodeKind);
    // The module kind of a database process id (the inverse of processIdFor); -1 otherwise.
    static std::int32_t nodeKindOfProcessId(std::int32_t processId);

    // Peers: every other module of the module information (none: the installed one).
    explicit DbProcess(DataBase& dataBase, zeb::IModuleInfo* moduleInfo = nullptr);
    ~DbProcess() override;

    // The ident stored when the process was created. Asked before that: reported, and a
    // default ident is stored and returned.
    static ProcessIdent processIdent();
    static void forgetIdentForTest();

    // The other nodes' hardware units and module kinds.
    void setPeers(const std::map<std::int32_t, std::int32_t>& unitKinds);
    // The hardware unit of a process on another node; -1 when its process id or instance
    // names no node.
    std::int32_t hwUnitOf(const ProcessIdent& process) const;
    // The image file (default: "<module>.dbl" on the main disk).
    void setImageFile(const ZEBFileInfo& info);
    // Tells every peer that this node's database goes down.
    void announceStop();
    // By hardware unit.
    bool isPeerUp(std::int32_t hwUnit) const;

    void run() override;

    // IDbRemoteLink
    bool remoteSubscribe(std::int32_t ownerUnit, const DataBaseIdent& ident, bool everyWrite,
                         bool sendNow) override;
    bool remoteUnsubscribe(std::int32_t ownerUnit, const DataBaseIdent& ident) override;
    bool remoteWrite(std::int32_t ownerUnit, const DataBaseIdent& ident, const DbValue& value) override;

    // One mail as run() handles it (for tests that drive the process without its thread).
    void handle(ZEBMail& mail);

private:
    // The database process of the peer on that hardware unit.
    ProcessIdent peerProcess(std::int32_t hwUnit) const;
    // The hardware unit of the application node that owns the items of a database unit.
    std::int32_t ownerHwUnit(std::int32_t dataBaseUnit) const;
    // The sender is on a configured node (or one that said it is up); with databaseProcess it
    // must also be a database process. Gives the sender's hardware unit, -1 when no peer.
    std::int32_t peerUnitOf(const ProcessIdent& sender, bool databaseProcess) const;
    bool isOwnNode(const ProcessIdent& sender) const;
    void handleLoadSave(ZEBMail& mail);
    // `unit`: the sender's hardware unit.
    void handleStatus(ZEBMail& mail, std::int32_t unit);
    void handleRemoteSubscribe(ZEBMail& mail, bool subscribe, std::int32_t unit);
    void handleRemoteWrite(ZEBMail& mail);
    void handleValue(ZEBMail& mail, std::int32_t unit);
    void dropPeerSubscriptions(std::int32_t hwUnit);
    void peerDown(std::int32_t hwUnit);
    // Peers that are up but whose unit the unit-status collection no longer counts alive.
    void checkLiveness();
    void sendStatus(std::int32_t hwUnit, std::int32_t status);
    // Whether the node's heartbeat shows it has not created its base processes yet.
    static bool isBeforeBaseProcesses(std::int32_t hwUnit);
    // Tells the peers that were not ready at the start, once they are.
    void announcePending();
    bool writeLocal(const DataBaseIdent& ident, const DbValue& value);

    DataBase& m_db;
    zeb::IModuleInfo& m_info;
    // The database unit of the own items, and the own hardware unit.
    std::int32_t m_ownUnit;
    std::int32_t m_ownHwUnit;
    ZEBFileInfo m_imageFile;
    mutable std::mutex m_mutex;
    std::map<std::int32_t, std::int32_t> m_peers; // hardware unit -> module kind
    std::set<std::int32_t> m_up;                  // hardware units
    std::set<std::int32_t> m_announcePending;     // not told yet that this database is up
    // (peer hardware unit, item id, index) subscribed at the own database for a peer.
    std::set<std::tuple<std::int32_t, std::int32_t, std::int32_t>> m_peerSubscriptions;
};
