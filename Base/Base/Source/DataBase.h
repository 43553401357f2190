#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

#include "Base/Hw/Posix/ZEBMutex.h"
#include "Base/ZEBBasic/Source/DataBaseIdent.h"
#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBBasic/Source/memory/IMemory.h"
#include "Base/ZEBGeneral/Source/DataBaseTable.h"
#include "Base/ZEBGeneral/Source/DbValue.h"
#include "Base/ZEBGeneral/Source/IZEBDataBase.h"
#include "Base/ZEBGeneral/Source/ZEBDataBase.h"

class StandAloneDataBase;
class ZEBFile;
class DataBase;
namespace zeb {
class IModuleInfo;
}

// The way out to the owners of items of other units; the database process implements it.
class IDbRemoteLink {
public:
    virtual bool remoteSubscribe(std::int32_t ownerUnit, const DataBaseIdent& ident, bool everyWrite,
                                 bool sendNow) = 0;
    virtual bool remoteUnsubscribe(std::int32_t ownerUnit, const DataBaseIdent& ident) = 0;
    virtual bool remoteWrite(std::int32_t ownerUnit, const DataBaseIdent& ident, const DbValue& value) = 0;

protected:
    ~IDbRemoteLink() = default;
};

// The ZEBDataBase that the node's database installs: items the node keeps itself go to its
// stand-alone database, items of other units to the RAM mirror, whose values come from their
// owners. Of the items of other units only numeric single elements travel (read, write,
// subscribe); vectors and texts of other units are refused.
class DataBaseRouter : public ZEBDataBase, public IDbStatusSource {
public:
    explicit DataBaseRouter(DataBase& owner) : m_db(owner) {}

    bool getItemAccess(DbItemAccess& access, std::int32_t id, std::int32_t reserved,
                       std::int32_t type) override;
    void moduleDisconnected(const char* name) override;
    void setOption(std::int32_t value) override;
    void registerModuleListener(const ProcessIdent& listener, std::int32_t module,
                                std::int32_t flags) override;
    void notifyModuleListeners(std::int32_t module, std::int32_t state) override;

    bool writeVector(const DataBaseIdent& ident, const std::vector<std::uint32_t>& values,
                     bool clamp) override;
    bool writeVector(const DataBaseIdent& ident, const std::vector<double>& values, bool clamp) override;
    bool write(const DataBaseIdent& ident, float value) override;
    bool write(const DataBaseIdent& ident, std::uint32_t value) override;
    bool write(const DataBaseIdent& ident, const ZEBString& value) override;
    bool write(const DataBaseIdent& ident, const ZEBStringUC& value) override;
    bool writeVector(const DataBaseIdent& ident, const std::vector<std::int32_t>& values,
                     bool clamp) override;
    bool writeVector(const DataBaseIdent& ident, const std::vector<float>& values, bool clamp) override;
    bool writeVector(const DataBaseIdent& ident, const std::vector<bool>& values) override;
    bool writeVector(const DataBaseIdent& ident, const std::vector<std::uint16_t>& values,
                     bool clamp) override;
    bool write(const DataBaseIdent& ident, std::uint16_t value) override;
    bool write(const DataBaseIdent& ident, double value) override;
    bool write(const DataBaseIdent& ident, std::int32_t value) override;
    bool write(const DataBaseIdent& ident, bool value) override;

    bool readVector(const DataBaseIdent& ident, std::vector<double>& values, std::int32_t& error) override;
    bool readVector(const DataBaseIdent& ident, std::vector<std::uint32_t>& values,
                    std::int32_t& error) override;
    bool read(const DataBaseIdent& ident, std::uint32_t& value, std::int32_t& error) override;
    bool read(const DataBaseIdent& ident, float& value, std::int32_t& error) override;
    bool read(const DataBaseIdent& ident, ZEBString& value, std::int32_t& error) override;
    bool read(const DataBaseIdent& ident, ZEBStringUC& value, std::int32_t& error) override;
    bool readVector(const DataBaseIdent& ident, std::vector<std::int32_t>& values,
                    std::int32_t& error) override;
    bool readVector(const DataBaseIdent& ident, std::vector<float>& values, std::int32_t& error) override;
    bool readVector(const DataBaseIdent& ident, std::vector<bool>& values, std::int32_t& error) override;
    bool readVector(const DataBaseIdent& ident, std::vector<std::uint16_t>& values,
                    std::int32_t& error) override;
    bool read(const DataBaseIdent& ident, std::uint16_t& value, std::int32_t& error) override;
    bool read(const DataBaseIdent& ident, double& value, std::int32_t& error) override;
    bool read(const DataBaseIdent& ident, std::int32_t& value, std::int32_t& error) override;
    bool read(const DataBaseIdent& ident, bool& value, std::int32_t& error) override;

    bool subscribe(const ProcessIdent& subscriber, const DataBaseIdent& ident, bool everyWrite,
                   bool sendNow) override;
    bool unsubscribe(const ProcessIdent& subscriber, const DataBaseIdent& ident, std::int32_t flag) override;
    bool testConfigFlagA(const DataBaseIdent& ident) override;
    bool testConfigFlagB(const DataBaseIdent& ident) override;
    bool isValidIndex(const DataBaseIdent& ident) override;
    std::int32_t numberOfItems(const DataBaseIdent& ident) override;
    std::int32_t type(const DataBaseIdent& ident) override;
    std::int32_t ownerUnit(const DataBaseIdent& ident) override;
    bool exportImage(ZEBDataBaseImage& image) override;
    bool importImage(const ZEBDataBaseImage& image) override;
    bool isReady() override;
    std::uint32_t millisecondsSinceWrite(const DataBaseIdent& ident) override;

    // IDbStatusSource: the node's database keeps the receivers.
    void addStatusReceiver(const ProcessIdent& receiver) override;

private:
    template <class T> bool writeNumber(const DataBaseIdent& ident, T value);
    template <class T> bool readNumber(const DataBaseIdent& ident, T& value, std::int32_t& error);

    DataBase& m_db;
};

// The node's database: builds the node's items from the item table, keeps the items of the
// own node in its stand-alone database and mirrors the items of other units in RAM, and
// installs a DataBaseRouter over both in the GlobalDataBaseFactory.
//
// Rows as the node applies them: storage place 0 = one item per application unit, kept by
// the application node of that unit (configuration flag 2: only on the application node,
// own unit only); 1, 6, 7 = one item on nodes of that module kind only (another kind reports
// the row and skips it); any other storage place is reported and skipped.
class DataBase {
public:
    // The first read of another unit's element waits this long for the owner's value (when
    // the owner is connected) instead of answering with the row's default.
    static constexpr std::int32_t kFirstReadWaitMs = 1000;

    // Table: the process-wide one when none is given; NV-RAM: the global NV-RAM proxy; module
    // information: the installed one.
    explicit DataBase(const DataBaseTable* table = nullptr, zeb::memory::IMemory* nvRamProxy = nullptr,
                      zeb::IModuleInfo* moduleInfo = nullptr);
    ~DataBase();
    DataBase(const DataBase&) = delete;
    DataBase& operator=(const DataBase&) = delete;

    // The node's database while one exists.
    static DataBase* instance();

    // Installs the router in the GlobalDataBaseFactory.
    void install();
    bool isInitReady() const { return m_ready.load(); }
    ZEBDataBase& router() { return m_router; }
    StandAloneDataBase& local() { return *m_local; }
    const DataBaseTable& nodeTable() const { return m_nodeTable; }
    const DataBaseTable& table() const { return *m_table; }
    std::int32_t ownUnit() const { return m_ownUnit; }
    std::int32_t nodeKind() const { return m_nodeKind; }
    const char* moduleName() const;
    // Hardware units of the application nodes of the system (from the module information).
    const std::vector<std::int32_t>& applicationUnits() const { return m_applicationUnits; }

    // Whether an item lives on the own node (else it is a mirror of another unit's item).
    bool isLocal(const DataBaseIdent& ident) const;
    // The unit that owns a mirrored item, -1 when the ident names no unit this node can
    // reach.
    std::int32_t mirrorUnit(const DataBaseIdent& ident) const;

    // The module of a hardware unit is connected or not (a disconnected application node's
    // mirrored values count as unknown until it sends them again).
    void moduleConnected(std::int32_t unit);
    void moduleDisconnected(std::int32_t unit);
    bool isModuleConnected(std::int32_t unit) const;

    // Each receiver gets a DbStatusMail when a node's database comes up or goes down.
    void addStatusReceiver(const ProcessIdent& receiver);
    void reportStatus(std::int32_t status, std::int32_t node);

    void setRemoteLink(IDbRemoteLink* link);
    // A value of another unit's item arrived from its owner: kept and handed to the mirror's
    // subscribers.
    void applyRemoteValue(std::int32_t itemId, std::int32_t unit, std::int32_t index, const DbValue& value);
    // The mirror elements of a unit whose values were asked for (to ask again when the unit
    // comes back).
    std::vector<DataBaseIdent> mirrorSubscriptions(std::int32_t unit);

    // The node's persistent items to and from a .dbl file: 0 done, 5 the file cannot be
    // opened or written, 6 the file's contents are not an image.
    std::int32_t saveImage(ZEBFile& file);
    std::int32_t loadImage(ZEBFile& file);

private:
    friend class DataBaseRouter;
    struct MirrorSubscriber {
        ProcessIdent process;
        std::int32_t index;
        std::int32_t count;
        bool everyWrite;
    };
    struct MirrorItem {
        DataBaseTableItem row;
        std::vector<DbValue> values;
        std::vector<bool> known;
        // Elements whose values the owner has been asked for (by a read or a subscription).
        std::vector<bool> requested;
        std::vector<MirrorSubscriber> subscribers;
    };
    using MirrorKey = std::pair<std::int32_t, std::int32_t>; // id, unit

    void build();
    // The mirror item of (id, unit), made from the row on first use; none when not mirrored.
    MirrorItem* mirror(const DataBaseIdent& ident);
    bool mirrorRead(const DataBaseIdent& ident, DbValue& value, std::int32_t& error);
    // Waits (bounded) until the owner's value of the element has come; `value` takes it.
    void waitForOwnerValue(const DataBaseIdent& ident, std::int32_t unit, DbValue& value);
    bool mirrorWrite(const DataBaseIdent& ident, double value);
    bool mirrorSubscribe(const ProcessIdent& subscriber, const DataBaseIdent& ident, bool everyWrite,
                         bool sendNow);
    bool mirrorUnsubscribe(const ProcessIdent& subscriber, const DataBaseIdent& ident);
    // Writes through configuration flag 1 reach the item's copies on every other unit too.
    void writeToOtherUnits(const DataBaseIdent& ident, double value);
    static void sendValue(const ProcessIdent& to, const DataBaseIdent& ident, const DbValue& value);

    const DataBaseTable* m_table;
    zeb::IModuleInfo* m_moduleInfo;
    DataBaseTable m_nodeTable;
    std::unique_ptr<StandAloneDataBase> m_local;
    DataBaseRouter m_router{*this};
    std::int32_t m_ownUnit = 0;
    std::int32_t m_nodeKind = 0;
    std::vector<std::int32_t> m_applicationUnits;
    std::atomic<bool> m_ready{false};
    std::atomic<IDbRemoteLink*> m_link{nullptr};

    mutable ZEBMutex m_mutex{"DataBase.m_mutex"};
    ZEBMutex m_fileMutex{"DataBase.m_fileMutex"};
    std::map<MirrorKey, MirrorItem> m_mirror;
    std::vector<ProcessIdent> m_statusReceivers;
    // Counts the values that came from owners; readers waiting for one watch it.
    std::mutex m_arrivalMutex;
    std::condition_variable m_arrival;
    std::uint64_t m_arrivals = 0;
    std::vector<std::int32_t> m_connected;
};
