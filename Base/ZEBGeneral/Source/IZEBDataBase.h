#pragma once

#include <cstdint>
#include <vector>

#include "Base/ZEBBasic/Source/DataBaseIdent.h"
#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBBasic/Source/ZEBStringUC.h"

class DataBaseTable;
class DataBaseTableItem;
class ZEBDataBase;
namespace zeb {
class IModuleInfo;
}

// A database that tells processes when the database of a node comes up or goes down (the
// node's database service does; the stand-alone database has no other nodes to tell of).
class IDbStatusSource {
public:
    // Each receiver gets a DbStatusMail (status 1 up, 0 down, and the node) from then on.
    virtual void addStatusReceiver(const ProcessIdent& receiver) = 0;

protected:
    ~IDbStatusSource() = default;
};

// The handle through which application code reads, writes and watches database items.
//
// Every typed access is checked against the item table first; a failed check reports one
// assertion and leaves the database unchanged:
//   "Db id %d not exist"  - no row has the id;
//   "Db id %d wrong type" - the access is of another type than the item;
//   "Db id %d access error" - the item's access word lacks the own node kind's access bit;
//   "Db id %d item error" - the item has no element at the requested unit and index.
// Failed reads clear the success flag and give 0 or an empty text. Written values outside
// the item's range are stored as the nearest bound.
class IZEBDataBase {
public:
    // On the installed database (the built-in stand-alone one when none is installed), the
    // process-wide table and the installed module information.
    IZEBDataBase();
    // On that database (none: the installed one); table and module information as above when
    // none is given.
    explicit IZEBDataBase(ZEBDataBase* database, const DataBaseTable* table = nullptr,
                          zeb::IModuleInfo* moduleInfo = nullptr);
    static IZEBDataBase wrap(ZEBDataBase* database) { return IZEBDataBase(database); }

    ZEBDataBase* dataBase() const { return m_database; }

    // Reads.
    std::int32_t getLong(const DataBaseIdent& ident, bool& ok) const;
    std::int32_t getLong(const DataBaseIdent& ident) const;
    // Own node's item by id and element.
    std::int32_t getLong(std::int32_t itemId, std::int32_t index, bool& ok) const;
    double getFloat(const DataBaseIdent& ident, bool& ok) const;
    double getFloat(const DataBaseIdent& ident) const;
    bool getBool(const DataBaseIdent& ident, bool& ok) const;
    bool getBool(const DataBaseIdent& ident) const;
    std::uint16_t getWord(const DataBaseIdent& ident, bool& ok) const;
    std::uint16_t getWord(const DataBaseIdent& ident) const;
    std::uint32_t getDWord(const DataBaseIdent& ident, bool& ok) const;
    std::uint32_t getDWord(const DataBaseIdent& ident) const;
    std::uint32_t getDWord(std::int32_t itemId, std::int32_t index, bool& ok) const;
    double getDouble(const DataBaseIdent& ident, bool& ok) const;
    double getDouble(const DataBaseIdent& ident) const;
    bool getString(const DataBaseIdent& ident, bool& ok, ZEBString& text) const;
    bool getWideString(const DataBaseIdent& ident, bool& ok, ZEBStringUC& text) const;

    // Writes; true when the database took the value.
    bool setLong(const DataBaseIdent& ident, std::int32_t value) const;
    bool setLong(std::int32_t itemId, std::int32_t index, std::int32_t value) const;
    // Narrowed to float.
    bool setFloat(const DataBaseIdent& ident, double value) const;
    bool setBool(const DataBaseIdent& ident, bool value) const;
    // The low 16 bits.
    bool setWord(const DataBaseIdent& ident, std::uint32_t value) const;
    bool setDWord(const DataBaseIdent& ident, std::uint32_t value) const;
    bool setDWord(std::int32_t itemId, std::int32_t index, std::uint32_t value) const;
    bool setDouble(const DataBaseIdent& ident, double value) const;
    bool setString(const DataBaseIdent& ident, const ZEBString& text) const;
    bool setWideString(const DataBaseIdent& ident, const ZEBStringUC& text) const;
    // A number written to an item of any numeric type (clamped, converted to the type).
    bool setNumber(const DataBaseIdent& ident, double value) const;

    // Whole items: the vector holds every element (its size must be the element count).
    bool getLongVector(const DataBaseIdent& ident, std::vector<std::int32_t>& values) const;
    bool setLongVector(const DataBaseIdent& ident, const std::vector<std::int32_t>& values) const;
    bool getDWordVector(const DataBaseIdent& ident, std::vector<std::uint32_t>& values) const;
    bool setDWordVector(const DataBaseIdent& ident, const std::vector<std::uint32_t>& values) const;
    bool getFloatVector(const DataBaseIdent& ident, std::vector<float>& values) const;
    bool setFloatVector(const DataBaseIdent& ident, const std::vector<float>& values) const;
    bool getDoubleVector(const DataBaseIdent& ident, std::vector<double>& values) const;
    bool setDoubleVector(const DataBaseIdent& ident, const std::vector<double>& values) const;
    bool getBoolVector(const DataBaseIdent& ident, std::vector<bool>& values) const;
    bool setBoolVector(const DataBaseIdent& ident, const std::vector<bool>& values) const;
    bool getWordVector(const DataBaseIdent& ident, std::vector<std::uint16_t>& values) const;
    bool setWordVector(const DataBaseIdent& ident, const std::vector<std::uint16_t>& values) const;

    // Description. Type -1 for an unknown id (no report); storage place -1 and an assertion.
    std::int32_t getType(const DataBaseIdent& ident) const;
    std::int32_t getNumberOfItems(const DataBaseIdent& ident) const;
    bool isValidIndex(const DataBaseIdent& ident) const;
    std::int32_t getStoragePlace(const DataBaseIdent& ident) const;
    // True when the item's access word holds either access bit of the own node kind.
    bool hasAccessFlag(const DataBaseIdent& ident) const;

    // Changes of the element reach the subscriber as DbParamOrder mails. everyWrite: also
    // writes that change nothing; sendNow: the current value at once. Repeated subscriptions
    // are counted and each unsubscription cancels one.
    bool subscribe(const DataBaseIdent& ident, const ProcessIdent& subscriber, bool everyWrite,
                   bool sendNow) const;
    bool unsubscribe(const DataBaseIdent& ident, const ProcessIdent& subscriber, std::int32_t flag) const;

    // Adds the process to the database's status receivers; false (nothing kept) when the
    // database reports no node status.
    bool addStatusReceiver(const ProcessIdent& receiver) const;

    // The own node kind's two access bits (kinds 0, 1, 6, 7; other kinds: none, no check).
    static std::uint32_t accessBits(std::int32_t nodeKind);

private:
    // The access check of every typed access; expectedType -1 accepts any type.
    const DataBaseTableItem* check(const DataBaseIdent& ident, std::int32_t expectedType,
                                   bool wholeItem) const;
    DataBaseIdent ownIdent(std::int32_t itemId, std::int32_t index) const;
    template <class T> T readScalar(const DataBaseIdent& ident, std::int32_t type, bool& ok) const;
    template <class T> bool writeScalar(const DataBaseIdent& ident, std::int32_t type, T value) const;
    template <class T>
    bool readVector(const DataBaseIdent& ident, std::int32_t type, std::vector<T>& values) const;

    ZEBDataBase* m_database;
    const DataBaseTable* m_table;
    zeb::IModuleInfo* m_moduleInfo;
};

// The installed database, created over the process-wide item table on first use.
ZEBDataBase& globalDataBase();

// Display helpers on the installed database.
bool readBoolItem(const DataBaseIdent& ident, bool& value);
bool readLongItem(const DataBaseIdent& ident, std::int32_t& value);
bool writeItem(const DataBaseIdent& ident, double value);
// Changes arrive as DbParamOrder mails; the current value is sent at once.
bool subscribeItem(const DataBaseIdent& ident, const ProcessIdent& subscriber);
