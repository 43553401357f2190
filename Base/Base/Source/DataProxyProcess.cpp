#include "Base/Base/Source/DataProxyProcess.h"

#include <chrono>

#include "Base/Base/Source/Configuration.h"
#include "Base/Base/Source/DataBaseProxy.h"
#include "Base/Base/Source/ModuleInfo.h"
#include "Base/Base/Source/NodeState.h"
#include "Base/Base/Source/StartUpWait.h"
#include "Base/Base/Source/SystemConfiguration.h"
#include "Base/Hw/Posix/OsShell.h"
#include "Base/Hw/Posix/ZEBConsole.h"
#include "Base/ZEBBasic/Include/ZEBList.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/DataBaseIdent.h"
#include "Base/ZEBGeneral/Source/DataBaseItemIds.h"
#include "Base/ZEBGeneral/Source/DataBaseTable.h"
#include "Base/ZEBGeneral/Source/IZEBDataBase.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"

namespace {

std::atomic<std::int32_t> g_ringTimeoutMs{DataProxyProcess::kDefaultRingTimeoutMs};
std::atomic<bool> g_ready{false};

// The proxy the process makes first: on unit 0 it starts the ring with one order for all.
class DataProxyInit : public DataProxyBase {
public:
    DataProxyInit() : DataProxyBase(DataProxyProcess::kInitProxyId) {}
    void initialise() override {
        if (ownHwUnitNo() == 0) {
            DataProxyOrder order;
            order.proxyId = id();
            order.targetNode = DataProxyOrder::kAllNodes;
            dataproxy::pushOrder(order);
        }
        m_initialised = true;
    }
};

bool aliveWithRetries(std::int32_t unit) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (SystemConfiguration::instance().isHwUnitAlive(unit)) {
            return true;
        }
        if (attempt < 3) {
            oshSleep(500);
        }
    }
    return false;
}

std::int32_t unitOfRingMember(const ProcessIdent& ident) {
    switch (ident.processId()) {
    case -48:
        return hwUnitOf(0, ident.hardwareUnit());
    case -49:
        return hwUnitOf(1, ident.hardwareUnit());
    case -50:
        return hwUnitOf(6, 0);
    default:
        return -1;
    }
}

} // namespace

std::int32_t DataProxyProcess::processIdOfKind(std::int32_t kind) {
    switch (kind) {
    case 0:
        return -48;
    case 1:
        return -49;
    case 6:
        return -50;
    default:
        return -2;
    }
}

void DataProxyProcess::setRingTimeout(std::int32_t ms) {
    g_ringTimeoutMs.store(ms);
}

bool DataProxyProcess::isReady() {
    return g_ready.load();
}

DataProxyProcess::DataProxyProcess()
    : ZEBProcess(processIdOfKind(ownModuleKind()), kPriority, kStackSize, kMailboxLength, "DataProxyProcess"),
      m_master(ownHwUnitNo() == 0) {
    SystemConfiguration& system = SystemConfiguration::instance();
    ZEBList<std::int32_t> list;
    // Each member goes to the front: the ring runs ZEV, booms and displays, each descending.
    system.collectPresentDisplays(list);
    for (std::int32_t display : list) {
        m_ring.insert(m_ring.begin(), ProcessIdent(-49, 0, display));
        m_otherUnits.push_back(hwUnitOf(1, display));
    }
    system.collectPresentBooms(list);
    for (std::int32_t boom : list) {
        m_ring.insert(m_ring.begin(), ProcessIdent(-48, 0, boom));
        m_otherUnits.push_back(hwUnitOf(0, boom));
    }
    if (system.value(SystemConfiguration::CCI_1) > 0) {
        m_ring.insert(m_ring.begin(), ProcessIdent(-50, 0, 0));
        m_otherUnits.push_back(hwUnitOf(6, 0));
    }
    std::erase(m_otherUnits, ownHwUnitNo());
    const ProcessIdent own(processIdOfKind(ownModuleKind()), 0, ownModuleInstance());
    bool found = false;
    for (std::size_t i = 0; i < m_ring.size(); ++i) {
        if (m_ring[i] == own) {
            m_ownPosition = i;
            found = true;
        }
    }
    if (!found) {
        ZEB_ASSERT_FAILED();
    }
    m_singleNode = m_ring.size() == 1;
    if (m_singleNode && !m_master) {
        ZEB_ASSERT_FAILED();
    }
}

ProcessIdent DataProxyProcess::nextAlive() {
    if (m_ring.empty()) {
        ZEB_ASSERT_FAILED();
        return ProcessIdent(ProcessIdent::kNoProcess, 0, ownHwUnitNo());
    }
    ProcessIdent last(ProcessIdent::kNoProcess, 0, ownHwUnitNo());
    for (std::size_t step = 1; step < m_ring.size(); ++step) {
        const ProcessIdent& candidate = m_ring[(m_ownPosition + step) % m_ring.size()];
        last = candidate;
        if (aliveWithRetries(unitOfRingMember(candidate))) {
            return candidate;
        }
    }
    return last;
}

void DataProxyProcess::sendRingMail(const ProcessIdent& to, DataProxyMail& mail) {
    // The generation rides in the header's third word, the sender's instance.
    ZEBMail out(processIdent().processId(), mail.generation);
    mail.toMail(out);
    out.setReceiver(to.processId(), to.instance(), to.hardwareUnit());
    if (MailServer* server = MailServer::instance()) {
        server->sendMailTimeout(to, out, 1000);
    }
}

void DataProxyProcess::sendOrder(DataProxyOrder& order) {
    DataProxyBase* proxy = dataproxy::find(order.proxyId);
    if (proxy == nullptr) {
        return;
    }
    const ProcessIdent next = nextAlive();
    std::vector<std::int32_t> alive;
    for (std::int32_t unit : m_otherUnits) {
        if (aliveWithRetries(unit)) {
            alive.push_back(unit);
        }
    }
    proxy->setTargets(alive);
    proxy->prepareOrder(order, next);
    DataProxyMail mail;
    mail.generation = m_generation;
    mail.origin = ownHwUnitNo();
    mail.kind = DataProxyMail::kOrder;
    mail.order = order;
    if (m_master) {
        m_inFlight = order;
    }
    sendRingMail(next, mail);
}

void DataProxyProcess::sendNext(bool sleepWhenIdle) {
    DataProxyOrder order;
    if (!dataproxy::popOrder(order)) {
        if (sleepWhenIdle) {
            oshSleep(50);
        }
        DataProxyMail token;
        token.generation = m_generation;
        token.origin = ownHwUnitNo();
        token.kind = DataProxyMail::kToken;
        sendRingMail(nextAlive(), token);
        return;
    }
    sendOrder(order);
}

void DataProxyProcess::handleMail(ZEBMail& mail) {
    if (mail.getMsgId() != DataProxyMail::kMessageId) {
        ZEB_ASSERT_VALUE(mail.getMsgId());
        return;
    }
    DataProxyMail ring;
    ring.fromMail(mail);
    ring.generation = mail.getSender().instance();
    switch (ring.kind) {
    case DataProxyMail::kToken:
        if (!m_master) {
            m_generation = ring.generation;
            sendNext(true);
        } else if (ring.generation == m_generation) {
            sendNext(true);
        }
        break;
    case DataProxyMail::kIgnored:
        break;
    case DataProxyMail::kOrder:
        if (ring.origin != ownHwUnitNo()) {
            DataProxyBase* proxy = dataproxy::find(ring.order.proxyId);
            const ProcessIdent next = nextAlive();
            if (proxy != nullptr) {
                proxy->applyOrder(ring.order, next);
            }
            if (!m_master) {
                m_generation = ring.generation;
            }
            sendRingMail(next, ring);
        } else {
            if (DataProxyBase* proxy = dataproxy::find(ring.order.proxyId)) {
                proxy->completeOrder(ring.order);
            }
            if (ring.generation == m_generation) {
                m_inFlight.reset();
                sendNext(false);
            }
        }
        break;
    default:
        ZEB_ASSERT_VALUE(ring.kind);
        break;
    }
}

void DataProxyProcess::ringTimedOut() {
    ZEB_ASSERT_FAILED();
    ++m_generation;
    // The order of the lost mail has not visited every node: it goes round again first, in
    // the new generation, instead of being dropped.
    if (m_inFlight) {
        DataProxyOrder order = *m_inFlight;
        m_inFlight.reset();
        sendOrder(order);
        return;
    }
    DataProxyMail token;
    token.generation = m_generation;
    token.origin = ownHwUnitNo();
    token.kind = DataProxyMail::kToken;
    sendRingMail(nextAlive(), token);
}

void DataProxyProcess::startUpHandshake() {
    for (DataProxyBase* proxy : dataproxy::all()) {
        proxy->initialise();
    }
    if (!m_master) {
        startup::waitFor("unit 0's data proxy", [] { return nodestate::hasReached(0, 5); });
        g_ready.store(true);
        return;
    }
    ZEBList<std::int32_t> present;
    SystemConfiguration::instance().collectPresentNodeUnits(present);
    std::vector<std::int32_t> remaining;
    bool ownFound = false;
    for (std::int32_t unit : present) {
        if (unit == ownHwUnitNo()) {
            ownFound = true;
        } else {
            remaining.push_back(unit);
        }
    }
    if (!ownFound) {
        ZEB_ASSERT_FAILED();
    }
    startup::waitFor(
        "the data proxies of the other nodes",
        [&remaining] {
            for (auto it = remaining.begin(); it != remaining.end(); ++it) {
                if (nodestate::hasReached(*it, 4)) {
                    textPrintf("Dpx Process in Module:%s is up", nodeName(*it));
                    remaining.erase(it);
                    break;
                }
            }
            return remaining.empty();
        },
        50);
    setStartUpState(5);
    g_ready.store(true);
    if (!m_singleNode) {
        sendNext(false);
    }
}

void DataProxyProcess::singleNodeRound() {
    oshSleep(50);
    DataProxyOrder order;
    if (!dataproxy::popOrder(order)) {
        return;
    }
    if (DataProxyBase* proxy = dataproxy::find(order.proxyId)) {
        proxy->prepareOrder(order, ProcessIdent(ProcessIdent::kNoProcess, 0, ownHwUnitNo()));
        proxy->completeOrder(order);
    }
}

void DataProxyProcess::writeRoundTime(double seconds) {
    // A node without the item in its table (a test rig) keeps no round times.
    if (DataBaseTable::instance().findRow(DBI_PERF_PROXY_ROUND_TIME) == nullptr) {
        return;
    }
    IZEBDataBase items;
    items.setFloat(DataBaseIdent(DBI_PERF_PROXY_ROUND_TIME, ownHwUnitNo(), 0), seconds);
}

void dataProxySetText(std::int32_t index, const ZEBString& text) {
    DataBaseProxy::instance().setText(index, text);
}

ZEBString& dataProxyGetText(std::int32_t index, ZEBString& text) {
    return DataBaseProxy::instance().getText(index, text);
}

void DataProxyProcess::run() {
    new DataProxyInit();
    startUpHandshake();
    const std::int32_t roundTimeout =
        static_cast<std::int32_t>(dataproxy::all().size()) * g_ringTimeoutMs.load();
    for (;;) {
        if (m_singleNode) {
            singleNodeRound();
        } else if (m_master) {
            const auto begin = std::chrono::steady_clock::now();
            ZEBMail mail;
            if (waitMailTimeout(mail, roundTimeout)) {
                handleMail(mail);
            } else {
                ringTimedOut();
            }
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
            writeRoundTime(spent.count());
        } else {
            ZEBMail mail;
            waitMail(mail);
            handleMail(mail);
        }
        if (!m_initialisedReported) {
            bool all = true;
            for (DataProxyBase* proxy : dataproxy::all()) {
                all = all && proxy->isInitialised();
            }
            if (all) {
                m_initialisedReported = true;
                textPrintf("DataProxyProcess::m_isInitialized");
            }
        }
    }
}
