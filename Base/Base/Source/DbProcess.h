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

    // -44 for module kind 0, -42 for 1, -43 for 6, -2 otherwise.
    static std::int32_t processIdFor(std::int32_t nodeKind);

    // Peers: every other module of the module information (none: the installed one).
    explicit DbProcess(DataBase& dataBase, zeb::IModuleInfo* moduleInfo = nullptr);
    ~DbProcess() override;

    // The ident stored when the process was created. Asked before that: reported, and a
    // default ident is stored and returned.
    static ProcessIdent processIdent();
    static void forgetIdentForTest();

    // The other nodes' hardware units and module kinds.
    void setPeers(const std::map<std::int32_t, std::int32_t>& unitKinds);
    // The image file (default: "<module>.dbl" on the main disk).
    void setImageFile(const ZEBFileInfo& info);
    // Tells every peer that this node's database goes down.
    void announceStop();
    bool isPeerUp(std::int32_t unit) const;

    void run() override;

    // IDbRemoteLink
    bool remoteSubscribe(std::int32_t ownerUnit, const DataBaseIdent& ident, bool everyWrite,
                         bool sendNow) override;
    bool remoteUnsubscribe(std::int32_t ownerUnit, const DataBaseIdent& ident) override;
    bool remoteWrite(std::int32_t ownerUnit, const DataBaseIdent& ident, const DbValue& value) override;

    // One mail as run() handles it (for tests that drive the process without its thread).
    void handle(ZEBMail& mail);

private:
    ProcessIdent peerProcess(std::int32_t unit) const;
    // The sender is on a configured node (or one that said it is up); with databaseProcess it
    // must also be a database process.
    bool isPeer(const ProcessIdent& sender, bool databaseProcess) const;
    void handleLoadSave(ZEBMail& mail);
    void handleStatus(ZEBMail& mail);
    void handleRemoteSubscribe(ZEBMail& mail, bool subscribe);
    void handleRemoteWrite(ZEBMail& mail);
    void handleValue(ZEBMail& mail);
    void dropPeerSubscriptions(std::int32_t unit);
    void peerDown(std::int32_t unit);
    // Peers that are up but whose unit the unit-status collection no longer counts alive.
    void checkLiveness();
    void sendStatus(std::int32_t unit, std::int32_t status);
    bool writeLocal(const DataBaseIdent& ident, const DbValue& value);

    DataBase& m_db;
    std::int32_t m_ownUnit;
    ZEBFileInfo m_imageFile;
    mutable std::mutex m_mutex;
    std::map<std::int32_t, std::int32_t> m_peers;   // unit -> module kind
    std::map<std::int32_t, std::int32_t> m_modules; // unit -> module number
    std::set<std::int32_t> m_up;
    // (peer unit, item id, index) subscribed at the own database for a peer.
    std::set<std::tuple<std::int32_t, std::int32_t, std::int32_t>> m_peerSubscriptions;
};
