#include "Base/Base/Source/DbProcess.h"

#include <optional>

#include "Base/Base/Source/BaseMails.h"
#include "Base/Base/Source/DbMails.h"
#include "Base/Base/Source/DbParamOrder.h"
#include "Base/Base/Source/NodeState.h"
#include "Base/ZEBBasic/Include/ZEBList.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"
#include "Base/ZEBBasic/Source/IModuleInfo.h"
#include "Base/ZEBGeneral/Source/DataBaseItemIds.h"
#include "Base/ZEBGeneral/Source/LoadSaveMail.h"
#include "Base/ZEBGeneral/Source/ProcessMap.h"
#include "Base/ZEBGeneral/Source/StandAloneDataBase.h"
#include "Base/ZEBGeneral/Source/UnitStatusCollection.h"
#include "Base/ZEBGeneral/Source/ZEBDiskFile.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"

namespace {

std::mutex g_identMutex;
std::optional<ProcessIdent> g_ident;

bool isNumericType(std::int32_t type) {
    return type == DBT_LONG || type == DBT_FLOAT || type == DBT_BOOL || type == DBT_WORD ||
           type == DBT_DWORD || type == DBT_DOUBLE;
}

} // namespace

std::int32_t DbProcess::processIdFor(std::int32_t nodeKind) {
    switch (nodeKind) {
    case 0:
        return -44;
    case 1:
        return -42;
    case 6:
        return -43;
    default:
        return ProcessIdent::kNoProcess;
    }
}

std::int32_t DbProcess::nodeKindOfProcessId(std::int32_t processId) {
    switch (processId) {
    case -44:
        return 0;
    case -42:
        return 1;
    case -43:
        return 6;
    default:
        return -1;
    }
}

DbProcess::DbProcess(DataBase& dataBase, zeb::IModuleInfo* moduleInfo)
    : ZEBProcess(processIdFor(dataBase.nodeKind()), kPriority, kStackSize, kMailboxLength, "DbProcess"),
      m_db(dataBase),
      m_info(moduleInfo != nullptr ? *moduleInfo : zeb::GlobalModuleInfo::instance().moduleInfo()),
      m_ownUnit(dataBase.ownUnit()), m_ownHwUnit(m_info.ownModuleNumber()) {
    ZEBList<std::int32_t> modules;
    if (m_info.listValues(0, modules)) {
        for (auto it = modules.begin(); it != modules.end(); ++it) {
            const std::int32_t kind = m_info.nodeKindOfModule(*it);
            // Only the modules that run a database process are peers.
            if (*it != m_ownHwUnit && *it >= 0 && processIdFor(kind) != ProcessIdent::kNoProcess) {
                m_peers[*it] = kind;
            }
        }
    }
    std::string name = m_db.moduleName();
    name += ".dbl";
    m_imageFile = ZEBFileInfo(FT_DISK, DP_MAIN, ZEBString(name.c_str()), FF_ST, true);
    installDbParamOrderSender();
    {
        std::lock_guard<std::mutex> lock(g_identMutex);
        g_ident = ZEBProcess::processIdent();
    }
    m_db.setRemoteLink(this);
}

DbProcess::~DbProcess() {
    m_db.setRemoteLink(nullptr);
}

ProcessIdent DbProcess::processIdent() {
    std::lock_guard<std::mutex> lock(g_identMutex);
    if (!g_ident) {
        ZEB_ASSERT_FAILED();
        g_ident = ProcessIdent();
    }
    return *g_ident;
}

void DbProcess::forgetIdentForTest() {
    std::lock_guard<std::mutex> lock(g_identMutex);
    g_ident.reset();
}

void DbProcess::setPeers(const std::map<std::int32_t, std::int32_t>& unitKinds) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_peers = unitKinds;
    m_peers.erase(m_ownHwUnit);
}

std::int32_t DbProcess::hwUnitOf(const ProcessIdent& process) const {
    std::int32_t kind = nodeKindOfProcessId(process.processId());
    if (kind < 0 && process.processId() != ProcessIdent::kNoProcess) {
        kind = ProcessMap::instance()->nodeKindOf(process.processId());
    }
    if (kind < 0) {
        return -1;
    }
    return m_info.nodeNumberOf(kind, process.hardwareUnit());
}

std::int32_t DbProcess::ownerHwUnit(std::int32_t dataBaseUnit) const {
    return m_info.nodeNumberOf(0, dataBaseUnit);
}

void DbProcess::setImageFile(const ZEBFileInfo& info) {
    m_imageFile = info;
}

bool DbProcess::isPeerUp(std::int32_t hwUnit) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_up.count(hwUnit) != 0;
}

ProcessIdent DbProcess::peerProcess(std::int32_t hwUnit) const {
    std::int32_t kind;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_peers.find(hwUnit);
        kind = it != m_peers.end() ? it->second : m_info.nodeKindOfModule(hwUnit);
    }
    return ProcessIdent(processIdFor(kind), 0, m_info.nodeNumberOfModule(hwUnit));
}

void DbProcess::sendStatus(std::int32_t hwUnit, std::int32_t status) {
    DbStatusMail message(status, m_ownHwUnit);
    trySendMail(peerProcess(hwUnit), message);
}

void DbProcess::announceStop() {
    std::vector<std::int32_t> units;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& [unit, kind] : m_peers) {
            units.push_back(unit);
        }
    }
    for (std::int32_t unit : units) {
        sendStatus(unit, 0);
    }
}

void DbProcess::run() {
    std::vector<std::int32_t> units;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& [unit, kind] : m_peers) {
            units.push_back(unit);
        }
    }
    for (std::int32_t unit : units) {
        if (isBeforeBaseProcesses(unit)) {
            // Its database process does not exist yet: a mail now would be lost there.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_announcePending.insert(unit);
        } else {
            sendStatus(unit, 1);
        }
    }
    for (;;) {
        ZEBMail mail;
        if (waitMailTimeout(mail, kLivenessPollMs)) {
            handle(mail);
        }
        checkLiveness();
        announcePending();
    }
}

bool DbProcess::isBeforeBaseProcesses(std::int32_t hwUnit) {
    // A node that is heard but has not reached the state of its running base processes (4);
    // a node not heard at all is told at once.
    return nodestate::stateOf(hwUnit) != 0 && !nodestate::hasReached(hwUnit, kBaseProcessesState);
}

void DbProcess::announcePending() {
    std::vector<std::int32_t> due;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_announcePending.begin(); it != m_announcePending.end();) {
            // A peer that announced itself has been answered already.
            if (m_up.count(*it) != 0 || !isBeforeBaseProcesses(*it)) {
                if (m_up.count(*it) == 0) {
                    due.push_back(*it);
                }
                it = m_announcePending.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (std::int32_t unit : due) {
        sendStatus(unit, 1);
    }
}

std::int32_t DbProcess::peerUnitOf(const ProcessIdent& sender, bool databaseProcess) const {
    if (databaseProcess && nodeKindOfProcessId(sender.processId()) < 0) {
        return -1;
    }
    const std::int32_t unit = hwUnitOf(sender);
    if (unit < 0) {
        return -1;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (unit == m_ownHwUnit || m_peers.count(unit) != 0 || m_up.count(unit) != 0) {
        return unit;
    }
    return -1;
}

bool DbProcess::isOwnNode(const ProcessIdent& sender) const {
    // A process of this node that no kind is known of (a plain mail) carries the own instance.
    return sender.hardwareUnit() == m_info.nodeNumber() && hwUnitOf(sender) < 0;
}

void DbProcess::handle(ZEBMail& mail) {
    mail.resetPosition();
    const ProcessIdent sender = mail.getSender();
    const std::int32_t id = mail.getMsgId();
    // Item mails between the nodes are taken from the database processes of the configured
    // nodes only; values from the owner's database (its database process sends them).
    std::int32_t unit = -1;
    if (id == dbmail::kRemoteSubscribe || id == dbmail::kRemoteUnsubscribe || id == dbmail::kRemoteWrite ||
        id == dbmail::kStatus || id == dbmail::kParamOrder) {
        unit = peerUnitOf(sender, id != dbmail::kParamOrder);
        if (unit < 0) {
            if (id == dbmail::kParamOrder && isOwnNode(sender)) {
                return; // values of the own items: nothing to mirror
            }
            ZEB_ASSERT_VALUE(sender.hardwareUnit());
            return;
        }
    }
    switch (id) {
    case LoadSaveMail::kMessageId:
        handleLoadSave(mail);
        break;
    case dbmail::kStatus:
        handleStatus(mail, unit);
        break;
    case dbmail::kParamOrder:
        handleValue(mail, unit);
        break;
    case dbmail::kRemoteSubscribe:
        handleRemoteSubscribe(mail, true, unit);
        break;
    case dbmail::kRemoteUnsubscribe:
        handleRemoteSubscribe(mail, false, unit);
        break;
    case dbmail::kRemoteWrite:
        handleRemoteWrite(mail);
        break;
    default:
        ZEB_ASSERT_VALUE(mail.getMsgId());
        break;
    }
}

void DbProcess::handleLoadSave(ZEBMail& mail) {
    LoadSaveMail request;
    request.fromMail(mail);
    const ProcessIdent sender = mail.getSender();
    std::int32_t result = kResultRefused;
    if (request.kind() == kKindParameters || request.kind() == kKindParametersAlt) {
        // The file is always the node's own image: the request cannot name another path.
        ZEBDiskFile file(m_imageFile);
        if (request.operation() == 0) {
            const DataBaseIdent loading(DBI_DB_LOADING_PARAMETERS, m_ownUnit, 0);
            const bool flag = m_db.nodeTable().findRow(DBI_DB_LOADING_PARAMETERS) != nullptr;
            if (flag) {
                m_db.local().write(loading, true);
            }
            result = m_db.loadImage(file);
            if (flag) {
                m_db.local().write(loading, false);
            }
        } else if (request.operation() == 1) {
            result = m_db.saveImage(file);
        }
    }
    LoadSaveReplyMail reply;
    reply.set(result, request.first(), request.second(), sender.hardwareUnit(), sender.instance(),
              sender.processId(), request.kind());
    trySendMail(sender, reply);
}

void DbProcess::handleStatus(ZEBMail& mail, std::int32_t unit) {
    DbStatusMail status;
    status.fromMail(mail);
    if (unit == m_ownHwUnit) {
        return;
    }
    if (status.status() == 0) {
        peerDown(unit);
        return;
    }
    bool wasUp;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        wasUp = !m_up.insert(unit).second;
        if (m_peers.find(unit) == m_peers.end()) {
            m_peers[unit] = nodeKindOfProcessId(mail.getSender().processId());
        }
    }
    if (status.status() == 1) {
        // The peer (re)started: what it subscribed before is gone on its side.
        dropPeerSubscriptions(unit);
        if (m_db.isInitReady()) {
            sendStatus(unit, kStatusAnswer);
        }
    } else if (wasUp) {
        return;
    }
    m_db.moduleConnected(unit);
    // Only application nodes own items of other units: their instance is the database unit.
    if (nodeKindOfProcessId(mail.getSender().processId()) == 0) {
        const std::int32_t dataBaseUnit = mail.getSender().hardwareUnit();
        for (const DataBaseIdent& ident : m_db.mirrorSubscriptions(dataBaseUnit)) {
            remoteSubscribe(dataBaseUnit, ident, true, true);
        }
    }
    m_db.reportStatus(1, unit);
}

void DbProcess::peerDown(std::int32_t unit) {
    bool wasUp;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        wasUp = m_up.erase(unit) != 0;
    }
    dropPeerSubscriptions(unit);
    m_db.moduleDisconnected(unit);
    if (wasUp) {
        m_db.reportStatus(0, unit);
    }
}

void DbProcess::checkLiveness() {
    std::vector<std::int32_t> lost;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (std::int32_t unit : m_up) {
            if (!UnitStatusCollection::bind().isAlive(UnitStatusCollection::keyOfModule(unit))) {
                lost.push_back(unit);
            }
        }
    }
    for (std::int32_t unit : lost) {
        peerDown(unit);
    }
}

void DbProcess::dropPeerSubscriptions(std::int32_t unit) {
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> drop;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_peerSubscriptions.begin(); it != m_peerSubscriptions.end();) {
            if (std::get<0>(*it) == unit) {
                drop.push_back(*it);
                it = m_peerSubscriptions.erase(it);
            } else {
                ++it;
            }
        }
    }
    const ProcessIdent peer = peerProcess(unit);
    for (const auto& [u, id, index] : drop) {
        m_db.local().unsubscribe(peer, DataBaseIdent(id, m_ownUnit, index), 1);
    }
}

void DbProcess::handleRemoteSubscribe(ZEBMail& mail, bool subscribe, std::int32_t unit) {
    DbRemoteSubscribeMail request(mail.getMsgId());
    request.fromMail(mail);
    const ProcessIdent peer = mail.getSender();
    const DataBaseIdent ident(request.itemId, m_ownUnit, request.index);
    if (!m_db.isLocal(ident) || m_db.nodeTable().findRow(request.itemId) == nullptr) {
        return; // not an item of this node: nothing to send
    }
    const auto key = std::make_tuple(unit, request.itemId, request.index);
    bool known;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        known = m_peerSubscriptions.count(key) != 0;
        if (subscribe) {
            m_peerSubscriptions.insert(key);
        } else {
            m_peerSubscriptions.erase(key);
        }
    }
    if (!subscribe) {
        if (known) {
            m_db.local().unsubscribe(peer, ident, 1);
        }
        return;
    }
    if (!known) {
        m_db.local().subscribe(peer, ident, request.everyWrite, request.sendNow);
        return;
    }
    if (request.sendNow) {
        // Already subscribed for this peer: only the current value again.
        m_db.local().unsubscribe(peer, ident, 1);
        m_db.local().subscribe(peer, ident, request.everyWrite, true);
    }
}

bool DbProcess::writeLocal(const DataBaseIdent& ident, const DbValue& value) {
    StandAloneDataBase& db = m_db.local();
    switch (value.type()) {
    case DBT_LONG:
        return db.write(ident, value.get<std::int32_t>());
    case DBT_FLOAT:
        return db.write(ident, value.get<float>());
    case DBT_BOOL:
        return db.write(ident, value.get<std::int32_t>() != 0);
    case DBT_WORD:
        return db.write(ident, static_cast<std::uint16_t>(value.get<std::uint32_t>()));
    case DBT_DWORD:
        return db.write(ident, value.get<std::uint32_t>());
    case DBT_DOUBLE:
        return db.write(ident, value.get<double>());
    default:
        return false;
    }
}

void DbProcess::handleRemoteWrite(ZEBMail& mail) {
    DbRemoteWriteMail request;
    request.fromMail(mail);
    const DataBaseIdent ident(request.itemId, m_ownUnit, request.index);
    if (!request.valid || !m_db.isLocal(ident)) {
        ZEB_ASSERT_VALUE(request.itemId);
        return;
    }
    const DataBaseTableItem* row = m_db.nodeTable().findRow(request.itemId);
    if (row == nullptr || row->type != request.value.type()) {
        ZEB_ASSERT_FORMAT("Db id %d wrong type", request.itemId);
        return;
    }
    writeLocal(ident, request.value); // clamps and notifies the subscribers
}

void DbProcess::handleValue(ZEBMail& mail, std::int32_t unit) {
    // Values of other units' items come from their owners, the application nodes; a display
    // or the ZEV owns none, whatever its instance says.
    if (unit == m_ownHwUnit || nodeKindOfProcessId(mail.getSender().processId()) != 0) {
        return;
    }
    DbParamOrder order;
    order.fromMail(mail);
    if (!isNumericType(order.valueType())) {
        return;
    }
    const DataBaseIdent ident = order.getIdent();
    m_db.applyRemoteValue(ident.itemId(), mail.getSender().hardwareUnit(), ident.index(),
                          DbValue::ofBytes(order.valueType(), order.valueBytes()));
}

bool DbProcess::remoteSubscribe(std::int32_t ownerUnit, const DataBaseIdent& ident, bool everyWrite,
                                bool sendNow) {
    DbRemoteSubscribeMail message(dbmail::kRemoteSubscribe);
    message.itemId = ident.itemId();
    message.unit = ownerUnit;
    message.index = ident.index();
    message.everyWrite = everyWrite;
    message.sendNow = sendNow;
    return trySendMail(peerProcess(ownerHwUnit(ownerUnit)), message);
}

bool DbProcess::remoteUnsubscribe(std::int32_t ownerUnit, const DataBaseIdent& ident) {
    DbRemoteSubscribeMail message(dbmail::kRemoteUnsubscribe);
    message.itemId = ident.itemId();
    message.unit = ownerUnit;
    message.index = ident.index();
    return trySendMail(peerProcess(ownerHwUnit(ownerUnit)), message);
}

bool DbProcess::remoteWrite(std::int32_t ownerUnit, const DataBaseIdent& ident, const DbValue& value) {
    DbRemoteWriteMail message;
    message.itemId = ident.itemId();
    message.unit = ownerUnit;
    message.index = ident.index();
    message.value = value;
    return trySendMail(peerProcess(ownerHwUnit(ownerUnit)), message);
}
