#include "Base/Base/Source/DataBase.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>

#include "Base/Base/Source/DbMails.h"
#include "Base/Base/Source/DbParamOrder.h"
#include "Base/ZEBBasic/Include/ZEBList.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"
#include "Base/ZEBBasic/Source/IModuleInfo.h"
#include "Base/ZEBGeneral/Source/GlobalDataBaseFactory.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/StandAloneDataBase.h"
#include "Base/ZEBGeneral/Source/ZEBDataBaseImage.h"
#include "Base/ZEBGeneral/Source/ZEBFile.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/memory/GlobalNvRam.h"

namespace {

std::atomic<DataBase*> g_dataBase{nullptr};

using Lock = std::lock_guard<zeb::ZEBMutexBase>;

bool isNumeric(std::int32_t type) {
    return type == DBT_LONG || type == DBT_FLOAT || type == DBT_BOOL || type == DBT_WORD ||
           type == DBT_DWORD || type == DBT_DOUBLE;
}

// A number as an element of the row: clamped to the limits, converted to the row's type.
DbValue elementOf(const DataBaseTableItem& row, double value) {
    if (std::isnan(value)) {
        value = row.minValue;
    }
    if (row.type != DBT_BOOL && row.maxValue >= row.minValue) {
        value = std::clamp(value, row.minValue, row.maxValue);
    }
    switch (row.type) {
    case DBT_LONG:
        return DbValue::ofLong(static_cast<std::int32_t>(std::clamp(value, -2147483648.0, 2147483647.0)));
    case DBT_FLOAT:
        return DbValue::ofFloat(static_cast<float>(value));
    case DBT_BOOL:
        return DbValue::ofBool(value != 0);
    case DBT_WORD:
        return DbValue::ofWord(static_cast<std::uint16_t>(std::clamp(value, 0.0, 65535.0)));
    case DBT_DWORD:
        return DbValue::ofDWord(static_cast<std::uint32_t>(std::clamp(value, 0.0, 4294967295.0)));
    default:
        return DbValue::ofDouble(value);
    }
}

template <class T> T numberAs(const DbValue& v) {
    return static_cast<T>(v.toDouble());
}
template <> bool numberAs<bool>(const DbValue& v) {
    return v.toDouble() != 0;
}

} // namespace

// ---------------------------------------------------------------- DataBase

DataBase::DataBase(const DataBaseTable* table, zeb::memory::IMemory* nvRamProxy, zeb::IModuleInfo* moduleInfo)
    : m_table(table != nullptr ? table : &ensureDataBaseTable()),
      m_moduleInfo(moduleInfo != nullptr ? moduleInfo : &zeb::GlobalModuleInfo::instance().moduleInfo()) {
    m_ownUnit = m_moduleInfo->nodeNumber();
    m_nodeKind = m_moduleInfo->nodeKind();
    ZEBList<std::int32_t> modules;
    if (m_moduleInfo->listValues(0, modules)) {
        for (auto it = modules.begin(); it != modules.end(); ++it) {
            if (m_moduleInfo->nodeKindOfModule(*it) == 0) {
                m_applicationUnits.push_back(m_moduleInfo->nodeNumberOfModule(*it));
            }
        }
    }
    build();
    m_local = std::make_unique<StandAloneDataBase>(
        &m_nodeTable, nvRamProxy != nullptr ? nvRamProxy : &GlobalNvRam::instance().proxy(), m_moduleInfo);
    g_dataBase = this;
    m_ready = true;
}

DataBase::~DataBase() {
    m_ready = false;
    GlobalDataBaseFactory& factory = GlobalDataBaseFactory::instance();
    if (factory.isInstalled() && factory.dataBase() == &m_router) {
        factory.install(nullptr);
    }
    DataBase* self = this;
    g_dataBase.compare_exchange_strong(self, nullptr);
}

DataBase* DataBase::instance() {
    return g_dataBase.load();
}

void DataBase::install() {
    GlobalDataBaseFactory::instance().install(&m_router);
}

const char* DataBase::moduleName() const {
    return m_moduleInfo->moduleName(m_moduleInfo->ownModuleNumber());
}

void DataBase::build() {
    for (int i = 0; i < m_table->size(); ++i) {
        const DataBaseTableItem& row = m_table->row(i);
        switch (row.storagePlace) {
        case 0:
            // Items of the application units: the application node keeps its own unit's copy;
            // every other node (and the copies of other units) is served by the mirror.
            if (m_nodeKind == 0) {
                m_nodeTable.add(row);
            }
            break;
        case 1:
        case 6:
        case 7:
            if (row.storagePlace == m_nodeKind) {
                m_nodeTable.add(row);
            } else {
                ZEB_ASSERT_VALUE(row.id);
            }
            break;
        default:
            ZEB_ASSERT_VALUE(row.id);
            break;
        }
    }
}

bool DataBase::isLocal(const DataBaseIdent& ident) const {
    const DataBaseTableItem* row = m_table->findRow(ident.itemId());
    if (row == nullptr || row->storagePlace != 0 || (row->configFlags & 2) != 0) {
        // Unknown ids and node-kind items are the own node's (its database reports them).
        return true;
    }
    if (m_nodeKind != 0) {
        return false;
    }
    return ident.isLocal() || ident.unit() == DataBaseIdent::kOwnUnit || ident.unit() == m_ownUnit;
}

std::int32_t DataBase::mirrorUnit(const DataBaseIdent& ident) const {
    std::int32_t unit = ident.unit();
    if (unit == DataBaseIdent::kOwnUnit || ident.isLocal()) {
        unit = m_moduleInfo->ownDatabaseUnit();
    }
    if (unit < 0 || (m_nodeKind == 0 && unit == m_ownUnit)) {
        return -1;
    }
    if (!m_applicationUnits.empty() &&
        std::find(m_applicationUnits.begin(), m_applicationUnits.end(), unit) == m_applicationUnits.end()) {
        return -1;
    }
    return unit;
}

DataBase::MirrorItem* DataBase::mirror(const DataBaseIdent& ident) {
    const std::int32_t unit = mirrorUnit(ident);
    const DataBaseTableItem* row = m_table->findRow(ident.itemId());
    if (unit < 0 || row == nullptr || !isNumeric(row->type)) {
        return nullptr;
    }
    auto [it, made] = m_mirror.try_emplace(MirrorKey(ident.itemId(), unit));
    if (made) {
        it->second.row = *row;
        for (std::int32_t i = 0; i < row->numberOfItems; ++i) {
            const double d =
                i < static_cast<std::int32_t>(row->defaultValues.size()) ? row->defaultValues[i] : 0.0;
            it->second.values.push_back(elementOf(*row, d));
        }
        it->second.known.assign(static_cast<std::size_t>(row->numberOfItems), false);
        it->second.requested.assign(static_cast<std::size_t>(row->numberOfItems), false);
    }
    return &it->second;
}

bool DataBase::mirrorRead(const DataBaseIdent& ident, DbValue& value, std::int32_t& error) {
    bool subscribeNow = false;
    std::int32_t unit = -1;
    {
        Lock lock(m_mutex);
        MirrorItem* item = mirror(ident);
        if (item == nullptr) {
            error = DBE_UNKNOWN_ID;
            return false;
        }
        if (ident.index() < 0 || ident.index() >= item->row.numberOfItems) {
            error = DBE_BAD_INDEX;
            return false;
        }
        value = item->values[static_cast<std::size_t>(ident.index())];
        error = DBE_OK;
        unit = mirrorUnit(ident);
        // An element not asked for yet: ask its owner for its values (once), so that the
        // next read sees the owner's value and later ones stay current.
        subscribeNow = !item->requested[static_cast<std::size_t>(ident.index())];
        item->requested[static_cast<std::size_t>(ident.index())] = true;
    }
    if (subscribeNow) {
        if (IDbRemoteLink* link = m_link.load()) {
            if (link->remoteSubscribe(unit, DataBaseIdent(ident.itemId(), unit, ident.index()), true, true)) {
                waitForOwnerValue(ident, unit, value);
            }
        }
    }
    return true;
}

void DataBase::waitForOwnerValue(const DataBaseIdent& ident, std::int32_t unit, DbValue& value) {
    // Only a connected owner answers; the next read of the element waits no more.
    if (!isModuleConnected(m_moduleInfo->nodeNumberOf(0, unit))) {
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFirstReadWaitMs);
    std::unique_lock<std::mutex> arrivals(m_arrivalMutex);
    for (;;) {
        const std::uint64_t seen = m_arrivals;
        arrivals.unlock();
        {
            Lock lock(m_mutex);
            MirrorItem* item = mirror(ident);
            const auto i = static_cast<std::size_t>(ident.index());
            if (item != nullptr && item->known[i]) {
                value = item->values[i];
                return;
            }
        }
        arrivals.lock();
        if (!m_arrival.wait_until(arrivals, deadline, [&] { return m_arrivals != seen; })) {
            return;
        }
    }
}

bool DataBase::mirrorWrite(const DataBaseIdent& ident, double value) {
    std::int32_t unit = -1;
    DbValue element;
    {
        Lock lock(m_mutex);
        MirrorItem* item = mirror(ident);
        if (item == nullptr || ident.index() < 0 || ident.index() >= item->row.numberOfItems) {
            return false;
        }
        unit = mirrorUnit(ident);
        element = elementOf(item->row, value);
    }
    IDbRemoteLink* link = m_link.load();
    if (link == nullptr ||
        !link->remoteWrite(unit, DataBaseIdent(ident.itemId(), unit, ident.index()), element)) {
        return false;
    }
    writeToOtherUnits(DataBaseIdent(ident.itemId(), unit, ident.index()), value);
    return true;
}

void DataBase::writeToOtherUnits(const DataBaseIdent& ident, double value) {
    const DataBaseTableItem* row = m_table->findRow(ident.itemId());
    IDbRemoteLink* link = m_link.load();
    if (row == nullptr || row->storagePlace != 0 || (row->configFlags & 1) == 0 || link == nullptr) {
        return;
    }
    const DbValue element = elementOf(*row, value);
    for (std::int32_t unit : m_applicationUnits) {
        if (unit == ident.unit() || (m_nodeKind == 0 && unit == m_ownUnit)) {
            continue;
        }
        link->remoteWrite(unit, DataBaseIdent(ident.itemId(), unit, ident.index()), element);
    }
}

bool DataBase::mirrorSubscribe(const ProcessIdent& subscriber, const DataBaseIdent& ident, bool everyWrite,
                               bool sendNow) {
    std::int32_t unit = -1;
    bool first = false;
    {
        Lock lock(m_mutex);
        MirrorItem* item = mirror(ident);
        if (item == nullptr || ident.index() < 0 || ident.index() >= item->row.numberOfItems) {
            return false;
        }
        unit = mirrorUnit(ident);
        first = !item->requested[static_cast<std::size_t>(ident.index())];
        item->requested[static_cast<std::size_t>(ident.index())] = true;
        auto it =
            std::find_if(item->subscribers.begin(), item->subscribers.end(), [&](const MirrorSubscriber& s) {
                return s.process == subscriber && s.index == ident.index();
            });
        if (it != item->subscribers.end()) {
            ++it->count;
            it->everyWrite = it->everyWrite || everyWrite;
        } else {
            item->subscribers.push_back({subscriber, ident.index(), 1, everyWrite});
        }
        if (sendNow && item->known[static_cast<std::size_t>(ident.index())]) {
            sendValue(subscriber, DataBaseIdent(ident.itemId(), unit, ident.index()),
                      item->values[static_cast<std::size_t>(ident.index())]);
        }
    }
    if (first) {
        // The mirror takes every write of the owner; its own subscribers filter.
        if (IDbRemoteLink* link = m_link.load()) {
            link->remoteSubscribe(unit, DataBaseIdent(ident.itemId(), unit, ident.index()), true, true);
        }
    }
    return true;
}

bool DataBase::mirrorUnsubscribe(const ProcessIdent& subscriber, const DataBaseIdent& ident) {
    std::int32_t unit = -1;
    bool last = false;
    {
        Lock lock(m_mutex);
        MirrorItem* item = mirror(ident);
        if (item == nullptr) {
            return false;
        }
        unit = mirrorUnit(ident);
        auto it =
            std::find_if(item->subscribers.begin(), item->subscribers.end(), [&](const MirrorSubscriber& s) {
                return s.process == subscriber && s.index == ident.index();
            });
        if (it == item->subscribers.end()) {
            return false;
        }
        if (--it->count <= 0) {
            item->subscribers.erase(it);
        }
        last = std::none_of(item->subscribers.begin(), item->subscribers.end(),
                            [&](const MirrorSubscriber& s) { return s.index == ident.index(); });
        if (last) {
            item->requested[static_cast<std::size_t>(ident.index())] = false;
            item->known[static_cast<std::size_t>(ident.index())] = false;
        }
    }
    if (last) {
        if (IDbRemoteLink* link = m_link.load()) {
            link->remoteUnsubscribe(unit, DataBaseIdent(ident.itemId(), unit, ident.index()));
        }
    }
    return true;
}

void DataBase::applyRemoteValue(std::int32_t itemId, std::int32_t unit, std::int32_t index,
                                const DbValue& value) {
    {
        Lock lock(m_mutex);
        MirrorItem* item = mirror(DataBaseIdent(itemId, unit, index));
        if (item == nullptr || index < 0 || index >= item->row.numberOfItems ||
            value.type() != item->row.type) {
            return;
        }
        const auto i = static_cast<std::size_t>(index);
        const bool changed = !item->known[i] || !(item->values[i] == value);
        item->values[i] = value;
        item->known[i] = true;
        for (const MirrorSubscriber& s : item->subscribers) {
            if (s.index == index && (changed || s.everyWrite)) {
                sendValue(s.process, DataBaseIdent(itemId, unit, index), value);
            }
        }
    }
    {
        std::lock_guard<std::mutex> arrivals(m_arrivalMutex);
        ++m_arrivals;
    }
    m_arrival.notify_all();
}

std::vector<DataBaseIdent> DataBase::mirrorSubscriptions(std::int32_t unit) {
    Lock lock(m_mutex);
    std::vector<DataBaseIdent> out;
    for (auto& [key, item] : m_mirror) {
        if (key.second != unit) {
            continue;
        }
        for (std::size_t i = 0; i < item.requested.size(); ++i) {
            if (item.requested[i]) {
                out.emplace_back(key.first, unit, static_cast<std::int32_t>(i));
            }
        }
    }
    return out;
}

void DataBase::sendValue(const ProcessIdent& to, const DataBaseIdent& ident, const DbValue& value) {
    // Under the item lock: never waits for a full mailbox.
    DbParamOrder order;
    order.setOrder(ident, value.bytes(), value.type(), true);
    ZEBMail mail;
    order.toMail(mail);
    MailServer::instance()->trySendMail(to, mail);
}

void DataBase::moduleConnected(std::int32_t unit) {
    Lock lock(m_mutex);
    if (std::find(m_connected.begin(), m_connected.end(), unit) == m_connected.end()) {
        m_connected.push_back(unit);
    }
}

void DataBase::moduleDisconnected(std::int32_t unit) {
    Lock lock(m_mutex);
    m_connected.erase(std::remove(m_connected.begin(), m_connected.end(), unit), m_connected.end());
    // The mirror's values of that unit are old now: the next value from the owner counts.
    // Mirrors are kept by database unit, the instance of the owning application node.
    if (m_moduleInfo->nodeKindOfModule(unit) != 0) {
        return;
    }
    const std::int32_t dataBaseUnit = m_moduleInfo->nodeNumberOfModule(unit);
    for (auto& [key, item] : m_mirror) {
        if (key.second == dataBaseUnit) {
            std::fill(item.known.begin(), item.known.end(), false);
        }
    }
}

bool DataBase::isModuleConnected(std::int32_t unit) const {
    Lock lock(m_mutex);
    return std::find(m_connected.begin(), m_connected.end(), unit) != m_connected.end();
}

void DataBase::addStatusReceiver(const ProcessIdent& receiver) {
    Lock lock(m_mutex);
    // A receiver added twice would hear every status twice.
    if (std::find(m_statusReceivers.begin(), m_statusReceivers.end(), receiver) == m_statusReceivers.end()) {
        m_statusReceivers.push_back(receiver);
    }
}

void DataBase::reportStatus(std::int32_t status, std::int32_t node) {
    std::vector<ProcessIdent> receivers;
    {
        Lock lock(m_mutex);
        receivers = m_statusReceivers;
    }
    for (const ProcessIdent& r : receivers) {
        DbStatusMail message(status, node);
        ZEBMail mail;
        message.toMail(mail);
        MailServer::instance()->trySendMail(r, mail);
    }
}

void DataBase::setRemoteLink(IDbRemoteLink* link) {
    m_link = link;
}

std::int32_t DataBase::saveImage(ZEBFile& file) {
    Lock fileLock(m_fileMutex);
    ZEBDataBaseImage image;
    m_local->exportImage(image);
    return image.save(file, m_nodeTable.layoutChecksum(), moduleName()) ? 0 : 5;
}

std::int32_t DataBase::loadImage(ZEBFile& file) {
    Lock fileLock(m_fileMutex);
    ZEBDataBaseImage image;
    int badLines = 0;
    if (!file.open(FM_READ_TEXT)) {
        return 5;
    }
    file.close();
    if (!image.load(file, badLines)) {
        return 6;
    }
    m_local->importImage(image);
    return badLines == 0 ? 0 : 6;
}

// ---------------------------------------------------------------- DataBaseRouter

bool DataBaseRouter::getItemAccess(DbItemAccess& access, std::int32_t id, std::int32_t reserved,
                                   std::int32_t type) {
    return m_db.local().getItemAccess(access, id, reserved, type);
}
void DataBaseRouter::moduleDisconnected(const char* name) {
    m_db.local().moduleDisconnected(name);
}
void DataBaseRouter::setOption(std::int32_t value) {
    m_db.local().setOption(value);
}
void DataBaseRouter::registerModuleListener(const ProcessIdent& listener, std::int32_t module,
                                            std::int32_t flags) {
    m_db.local().registerModuleListener(listener, module, flags);
}
void DataBaseRouter::notifyModuleListeners(std::int32_t module, std::int32_t state) {
    m_db.local().notifyModuleListeners(module, state);
}

template <class T> bool DataBaseRouter::writeNumber(const DataBaseIdent& ident, T value) {
    if (m_db.isLocal(ident)) {
        if (!m_db.local().write(ident, value)) {
            return false;
        }
        m_db.writeToOtherUnits(ident, static_cast<double>(value));
        return true;
    }
    return m_db.mirrorWrite(ident, static_cast<double>(value));
}

template <class T>
bool DataBaseRouter::readNumber(const DataBaseIdent& ident, T& value, std::int32_t& error) {
    if (m_db.isLocal(ident)) {
        return m_db.local().read(ident, value, error);
    }
    DbValue element;
    if (!m_db.mirrorRead(ident, element, error)) {
        return false;
    }
    value = numberAs<T>(element);
    return true;
}

// Whole vectors and texts: own items only.
#define ZEB_LOCAL_ONLY(call)                                                                                 \
    if (!m_db.isLocal(ident)) {                                                                              \
        return false;                                                                                        \
    }                                                                                                        \
    return m_db.local().call

bool DataBaseRouter::writeVector(const DataBaseIdent& ident, const std::vector<std::uint32_t>& values,
                                 bool clamp) {
    ZEB_LOCAL_ONLY(writeVector(ident, values, clamp));
}
bool DataBaseRouter::writeVector(const DataBaseIdent& ident, const std::vector<double>& values, bool clamp) {
    ZEB_LOCAL_ONLY(writeVector(ident, values, clamp));
}
bool DataBaseRouter::write(const DataBaseIdent& ident, float value) {
    return writeNumber(ident, value);
}
bool DataBaseRouter::write(const DataBaseIdent& ident, std::uint32_t value) {
    return writeNumber(ident, value);
}
bool DataBaseRouter::write(const DataBaseIdent& ident, const ZEBString& value) {
    ZEB_LOCAL_ONLY(write(ident, value));
}
bool DataBaseRouter::write(const DataBaseIdent& ident, const ZEBStringUC& value) {
    ZEB_LOCAL_ONLY(write(ident, value));
}
bool DataBaseRouter::writeVector(const DataBaseIdent& ident, const std::vector<std::int32_t>& values,
                                 bool clamp) {
    ZEB_LOCAL_ONLY(writeVector(ident, values, clamp));
}
bool DataBaseRouter::writeVector(const DataBaseIdent& ident, const std::vector<float>& values, bool clamp) {
    ZEB_LOCAL_ONLY(writeVector(ident, values, clamp));
}
bool DataBaseRouter::writeVector(const DataBaseIdent& ident, const std::vector<bool>& values) {
    ZEB_LOCAL_ONLY(writeVector(ident, values));
}
bool DataBaseRouter::writeVector(const DataBaseIdent& ident, const std::vector<std::uint16_t>& values,
                                 bool clamp) {
    ZEB_LOCAL_ONLY(writeVector(ident, values, clamp));
}
bool DataBaseRouter::write(const DataBaseIdent& ident, std::uint16_t value) {
    return writeNumber(ident, value);
}
bool DataBaseRouter::write(const DataBaseIdent& ident, double value) {
    return writeNumber(ident, value);
}
bool DataBaseRouter::write(const DataBaseIdent& ident, std::int32_t value) {
    return writeNumber(ident, value);
}
bool DataBaseRouter::write(const DataBaseIdent& ident, bool value) {
    return writeNumber(ident, value);
}

bool DataBaseRouter::readVector(const DataBaseIdent& ident, std::vector<double>& values,
                                std::int32_t& error) {
    error = DBE_UNKNOWN_ID;
    ZEB_LOCAL_ONLY(readVector(ident, values, error));
}
bool DataBaseRouter::readVector(const DataBaseIdent& ident, std::vector<std::uint32_t>& values,
                                std::int32_t& error) {
    error = DBE_UNKNOWN_ID;
    ZEB_LOCAL_ONLY(readVector(ident, values, error));
}
bool DataBaseRouter::read(const DataBaseIdent& ident, std::uint32_t& value, std::int32_t& error) {
    return readNumber(ident, value, error);
}
bool DataBaseRouter::read(const DataBaseIdent& ident, float& value, std::int32_t& error) {
    return readNumber(ident, value, error);
}
bool DataBaseRouter::read(const DataBaseIdent& ident, ZEBString& value, std::int32_t& error) {
    error = DBE_UNKNOWN_ID;
    ZEB_LOCAL_ONLY(read(ident, value, error));
}
bool DataBaseRouter::read(const DataBaseIdent& ident, ZEBStringUC& value, std::int32_t& error) {
    error = DBE_UNKNOWN_ID;
    ZEB_LOCAL_ONLY(read(ident, value, error));
}
bool DataBaseRouter::readVector(const DataBaseIdent& ident, std::vector<std::int32_t>& values,
                                std::int32_t& error) {
    error = DBE_UNKNOWN_ID;
    ZEB_LOCAL_ONLY(readVector(ident, values, error));
}
bool DataBaseRouter::readVector(const DataBaseIdent& ident, std::vector<float>& values, std::int32_t& error) {
    error = DBE_UNKNOWN_ID;
    ZEB_LOCAL_ONLY(readVector(ident, values, error));
}
bool DataBaseRouter::readVector(const DataBaseIdent& ident, std::vector<bool>& values, std::int32_t& error) {
    error = DBE_UNKNOWN_ID;
    ZEB_LOCAL_ONLY(readVector(ident, values, error));
}
bool DataBaseRouter::readVector(const DataBaseIdent& ident, std::vector<std::uint16_t>& values,
                                std::int32_t& error) {
    error = DBE_UNKNOWN_ID;
    ZEB_LOCAL_ONLY(readVector(ident, values, error));
}
bool DataBaseRouter::read(const DataBaseIdent& ident, std::uint16_t& value, std::int32_t& error) {
    return readNumber(ident, value, error);
}
bool DataBaseRouter::read(const DataBaseIdent& ident, double& value, std::int32_t& error) {
    return readNumber(ident, value, error);
}
bool DataBaseRouter::read(const DataBaseIdent& ident, std::int32_t& value, std::int32_t& error) {
    return readNumber(ident, value, error);
}
bool DataBaseRouter::read(const DataBaseIdent& ident, bool& value, std::int32_t& error) {
    return readNumber(ident, value, error);
}

#undef ZEB_LOCAL_ONLY

bool DataBaseRouter::subscribe(const ProcessIdent& subscriber, const DataBaseIdent& ident, bool everyWrite,
                               bool sendNow) {
    if (m_db.isLocal(ident)) {
        return m_db.local().subscribe(subscriber, ident, everyWrite, sendNow);
    }
    return m_db.mirrorSubscribe(subscriber, ident, everyWrite, sendNow);
}

bool DataBaseRouter::unsubscribe(const ProcessIdent& subscriber, const DataBaseIdent& ident,
                                 std::int32_t flag) {
    if (m_db.isLocal(ident)) {
        return m_db.local().unsubscribe(subscriber, ident, flag);
    }
    return m_db.mirrorUnsubscribe(subscriber, ident);
}

namespace {
// One of the own node kind's two bits in an item's access word: the first query reports the
// lower, the second the upper one. Items of the own node kind and application-only items on
// the application node are open to their node; a node kind without bits restricts nothing.
bool accessBitOf(const DataBase& db, const DataBaseIdent& ident, bool upper) {
    const DataBaseTableItem* row = db.table().findRow(ident.itemId());
    if (row == nullptr) {
        ZEB_ASSERT_FORMAT("Db id %d not exist", ident.itemId());
        return false;
    }
    const std::int32_t kind = db.nodeKind();
    const bool ownKindItem = row->storagePlace != 0 && row->storagePlace == kind;
    const bool applicationOnly = row->storagePlace == 0 && (row->configFlags & 2) != 0 && kind == 0;
    const std::uint32_t bits = IZEBDataBase::accessBits(kind);
    if (ownKindItem || applicationOnly || bits == 0) {
        return true;
    }
    const std::uint32_t bit = upper ? bits & (bits << 1) : bits & ~(bits << 1);
    return (row->accessControl & bit) != 0;
}
} // namespace

bool DataBaseRouter::testConfigFlagA(const DataBaseIdent& ident) {
    return accessBitOf(m_db, ident, false);
}
bool DataBaseRouter::testConfigFlagB(const DataBaseIdent& ident) {
    return accessBitOf(m_db, ident, true);
}

bool DataBaseRouter::isValidIndex(const DataBaseIdent& ident) {
    if (m_db.isLocal(ident)) {
        return m_db.local().isValidIndex(ident);
    }
    const DataBaseTableItem* row = m_db.table().findRow(ident.itemId());
    return row != nullptr && ident.index() >= 0 && ident.index() < row->numberOfItems;
}

std::int32_t DataBaseRouter::numberOfItems(const DataBaseIdent& ident) {
    if (m_db.isLocal(ident)) {
        return m_db.local().numberOfItems(ident);
    }
    const DataBaseTableItem* row = m_db.table().findRow(ident.itemId());
    return row != nullptr ? row->numberOfItems : 0;
}

std::int32_t DataBaseRouter::type(const DataBaseIdent& ident) {
    if (m_db.isLocal(ident)) {
        return m_db.local().type(ident);
    }
    const DataBaseTableItem* row = m_db.table().findRow(ident.itemId());
    return row != nullptr ? row->type : -1;
}

std::int32_t DataBaseRouter::ownerUnit(const DataBaseIdent& ident) {
    if (m_db.isLocal(ident)) {
        return m_db.local().ownerUnit(ident);
    }
    return m_db.mirrorUnit(ident);
}

bool DataBaseRouter::exportImage(ZEBDataBaseImage& image) {
    return m_db.local().exportImage(image);
}
bool DataBaseRouter::importImage(const ZEBDataBaseImage& image) {
    return m_db.local().importImage(image);
}
bool DataBaseRouter::isReady() {
    return m_db.isInitReady();
}

std::uint32_t DataBaseRouter::millisecondsSinceWrite(const DataBaseIdent& ident) {
    return m_db.isLocal(ident) ? m_db.local().millisecondsSinceWrite(ident) : 0;
}

void DataBaseRouter::addStatusReceiver(const ProcessIdent& receiver) {
    m_db.addStatusReceiver(receiver);
}
