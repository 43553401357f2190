#pragma once

#include <cstdint>
#include <vector>

#include "Base/ZEBBasic/Source/DataBaseIdent.h"
#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBBasic/Source/ZEBMutexBase.h"
#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBBasic/Source/ZEBStringUC.h"

class DbItem;
class ZEBDataBaseImage;

// What an item access hands out: the element count, the item, a reserved word and the mutex
// under which the item may be used.
struct DbItemAccess {
    std::int32_t numberOfItems = 0;
    DbItem* item = nullptr;
    std::int32_t reserved = 0;
    zeb::ZEBMutexBase* mutex = nullptr;
};

// Error codes of the checked reads.
enum DbError : std::int32_t {
    DBE_OK = 0,
    DBE_UNKNOWN_ID = 1, // unknown id, or no item object
    DBE_WRONG_TYPE = 2,
    DBE_BAD_INDEX = 3,
    DBE_WRONG_COUNT = 4,
};

// The parameter-database interface. Items are named by a DataBaseIdent; reads give a
// success flag and an error code, writes clamp to the item's limits. Texts are 8-bit
// (ZEBString) and 16-bit (ZEBStringUC); long is 32-bit signed, dword 32-bit unsigned, word
// 16-bit unsigned.
class ZEBDataBase {
public:
    virtual bool getItemAccess(DbItemAccess& access, std::int32_t id, std::int32_t reserved,
                               std::int32_t type) = 0;
    virtual void moduleDisconnected(const char* name) = 0;
    virtual void setOption(std::int32_t value) = 0;
    virtual void registerModuleListener(const ProcessIdent& listener, std::int32_t module,
                                        std::int32_t flags) = 0;
    virtual void notifyModuleListeners(std::int32_t module, std::int32_t state) = 0;

    virtual bool writeVector(const DataBaseIdent& ident, const std::vector<std::uint32_t>& values,
                             bool clamp) = 0;
    virtual bool writeVector(const DataBaseIdent& ident, const std::vector<double>& values, bool clamp) = 0;
    virtual bool write(const DataBaseIdent& ident, float value) = 0;
    virtual bool write(const DataBaseIdent& ident, std::uint32_t value) = 0;
    virtual bool write(const DataBaseIdent& ident, const ZEBString& value) = 0;
    virtual bool write(const DataBaseIdent& ident, const ZEBStringUC& value) = 0;
    virtual bool writeVector(const DataBaseIdent& ident, const std::vector<std::int32_t>& values,
                             bool clamp) = 0;
    virtual bool writeVector(const DataBaseIdent& ident, const std::vector<float>& values, bool clamp) = 0;
    virtual bool writeVector(const DataBaseIdent& ident, const std::vector<bool>& values) = 0;
    virtual bool writeVector(const DataBaseIdent& ident, const std::vector<std::uint16_t>& values,
                             bool clamp) = 0;
    virtual bool write(const DataBaseIdent& ident, std::uint16_t value) = 0;
    virtual bool write(const DataBaseIdent& ident, double value) = 0;
    virtual bool write(const DataBaseIdent& ident, std::int32_t value) = 0;
    virtual bool write(const DataBaseIdent& ident, bool value) = 0;

    virtual bool readVector(const DataBaseIdent& ident, std::vector<double>& values, std::int32_t& error) = 0;
    virtual bool readVector(const DataBaseIdent& ident, std::vector<std::uint32_t>& values,
                            std::int32_t& error) = 0;
    virtual bool read(const DataBaseIdent& ident, std::uint32_t& value, std::int32_t& error) = 0;
    virtual bool read(const DataBaseIdent& ident, float& value, std::int32_t& error) = 0;
    virtual bool read(const DataBaseIdent& ident, ZEBString& value, std::int32_t& error) = 0;
    virtual bool read(const DataBaseIdent& ident, ZEBStringUC& value, std::int32_t& error) = 0;
    virtual bool readVector(const DataBaseIdent& ident, std::vector<std::int32_t>& values,
                            std::int32_t& error) = 0;
    virtual bool readVector(const DataBaseIdent& ident, std::vector<float>& values, std::int32_t& error) = 0;
    virtual bool readVector(const DataBaseIdent& ident, std::vector<bool>& values, std::int32_t& error) = 0;
    virtual bool readVector(const DataBaseIdent& ident, std::vector<std::uint16_t>& values,
                            std::int32_t& error) = 0;
    virtual bool read(const DataBaseIdent& ident, std::uint16_t& value, std::int32_t& error) = 0;
    virtual bool read(const DataBaseIdent& ident, double& value, std::int32_t& error) = 0;
    virtual bool read(const DataBaseIdent& ident, std::int32_t& value, std::int32_t& error) = 0;
    virtual bool read(const DataBaseIdent& ident, bool& value, std::int32_t& error) = 0;

    virtual bool subscribe(const ProcessIdent& subscriber, const DataBaseIdent& ident, bool everyWrite,
                           bool sendNow) = 0;
    virtual bool unsubscribe(const ProcessIdent& subscriber, const DataBaseIdent& ident,
                             std::int32_t flag) = 0;
    virtual bool testConfigFlagA(const DataBaseIdent& ident) = 0;
    virtual bool testConfigFlagB(const DataBaseIdent& ident) = 0;
    virtual bool isValidIndex(const DataBaseIdent& ident) = 0;
    virtual std::int32_t numberOfItems(const DataBaseIdent& ident) = 0;
    virtual std::int32_t type(const DataBaseIdent& ident) = 0;
    virtual std::int32_t ownerUnit(const DataBaseIdent& ident) = 0;
    // Data base to image.
    virtual bool exportImage(ZEBDataBaseImage& image) = 0;
    // Image to data base.
    virtual bool importImage(const ZEBDataBaseImage& image) = 0;
    virtual bool isReady() = 0;
    virtual std::uint32_t millisecondsSinceWrite(const DataBaseIdent& ident) = 0;
    virtual ~ZEBDataBase() = default;
};
