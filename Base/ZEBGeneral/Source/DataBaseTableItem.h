#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/ZEBStringUC.h"

// Database value type codes.
enum DbType : std::int32_t {
    DBT_UNKNOWN = -1,
    DBT_LONG = 0,
    DBT_FLOAT = 1,
    DBT_BOOL = 2,
    DBT_STRING = 3,
    DBT_WSTRING = 4,
    DBT_WORD = 5,
    DBT_DWORD = 6,
    DBT_DOUBLE = 7,
};

// One row of the item table: the definition of a database item. Every element of an item is
// 4 bytes, except double elements (8); text items keep 4 characters (8-bit) or 2 characters
// (16-bit) per element, the text zero-terminated.
class DataBaseTableItem {
public:
    static constexpr std::int32_t kMaxElements = 256;
    static constexpr std::int32_t kMaxDoubleElements = 128;
    static constexpr std::int32_t kMaxStringLength = 1023;
    static constexpr std::int32_t kMaxWideStringLength = 511;
    static constexpr std::uint32_t kAllAccess = 0xFFFFFFFFu;

    DataBaseTableItem() = default;
    // A numeric row. Every element gets defaultValue, then defaultValues when its size equals
    // numberOfItems (otherwise an assertion, and the vector is ignored). More than 256
    // elements are cut to 256, double items to 128; a text type reports "Wrong constructor.
    // Id: %d".
    DataBaseTableItem(std::int32_t id, const char* name, std::int32_t type, std::int32_t memType,
                      std::int32_t storagePlace, std::int32_t numberOfItems, double minValue,
                      double defaultValue, double maxValue, std::int32_t configFlags = 0,
                      const std::vector<double>* defaultValues = nullptr,
                      std::uint32_t accessControl = kAllAccess);
    // An 8-bit text row (type 3); the maximum is cut to 1023, a longer default to the maximum.
    DataBaseTableItem(std::int32_t id, const char* name, std::int32_t memType, std::int32_t storagePlace,
                      std::int32_t maxLength, const char* defaultText, std::int32_t configFlags = 0,
                      std::uint32_t accessControl = kAllAccess);
    // A 16-bit text row (type 4); the maximum is cut to 511.
    DataBaseTableItem(std::int32_t id, const char* name, std::int32_t memType, std::int32_t storagePlace,
                      std::int32_t maxLength, const ZEBStringUC& defaultText, std::int32_t configFlags = 0,
                      std::uint32_t accessControl = kAllAccess);

    std::int32_t id = -1;
    std::string name;
    std::int32_t type = DBT_UNKNOWN;
    std::int32_t memType = 1;
    std::int32_t storagePlace = 0;
    std::int32_t numberOfItems = 1;
    double minValue = 0;
    double maxValue = 0;
    std::vector<double> defaultValues;
    std::string defaultText;
    std::u16string defaultWideText;
    std::int32_t configFlags = 0;
    std::uint32_t accessControl = kAllAccess;

    bool isText() const { return type == DBT_STRING || type == DBT_WSTRING; }
    // Bytes of one element.
    std::int32_t elementSize() const { return type == DBT_DOUBLE ? 8 : 4; }
};
