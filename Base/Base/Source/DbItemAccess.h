#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/DataBaseIdent.h"
#include "Base/ZEBBasic/Source/ZEBString.h"

// The node's parameter database as the node services use it: typed reads and writes of one
// element by identifier, the type of an item and the lookup of an item id by name. Each
// read and write tells whether the database accepted it (no such item, wrong type, no
// access: false). The database installs its own implementation at start-up.
class IDbItemAccess {
public:
    // Type codes of the database.
    static constexpr std::int32_t kLong = 0;
    static constexpr std::int32_t kFloat = 1;
    static constexpr std::int32_t kBool = 2;
    static constexpr std::int32_t kString = 3;

    virtual ~IDbItemAccess() = default;

    // -1 for an unknown id.
    virtual std::int32_t getType(const DataBaseIdent& ident) = 0;
    virtual bool getLong(const DataBaseIdent& ident, std::int32_t& value) = 0;
    virtual bool getFloat(const DataBaseIdent& ident, double& value) = 0;
    virtual bool getBool(const DataBaseIdent& ident, bool& value) = 0;
    virtual bool getString(const DataBaseIdent& ident, ZEBString& value) = 0;
    virtual bool setLong(const DataBaseIdent& ident, std::int32_t value) = 0;
    // The value is narrowed to float.
    virtual bool setFloat(const DataBaseIdent& ident, double value) = 0;
    virtual bool setBool(const DataBaseIdent& ident, bool value) = 0;
    virtual bool setString(const DataBaseIdent& ident, const ZEBString& value) = 0;
    // The id of the item of that name in the item-definition table.
    virtual bool findItemId(const char* name, std::int32_t& id) = 0;
};

// The installed database access, or none before the database is up.
IDbItemAccess* installedDbItemAccess();
void installDbItemAccess(IDbItemAccess* access);

class IZEBDataBase;

// The node database's own IDbItemAccess: every call goes through the database handle and
// its checks. Not owned handle; it must outlive this object.
class DataBaseItemAccess : public IDbItemAccess {
public:
    explicit DataBaseItemAccess(const IZEBDataBase& handle);

    std::int32_t getType(const DataBaseIdent& ident) override;
    bool getLong(const DataBaseIdent& ident, std::int32_t& value) override;
    bool getFloat(const DataBaseIdent& ident, double& value) override;
    bool getBool(const DataBaseIdent& ident, bool& value) override;
    bool getString(const DataBaseIdent& ident, ZEBString& value) override;
    bool setLong(const DataBaseIdent& ident, std::int32_t value) override;
    bool setFloat(const DataBaseIdent& ident, double value) override;
    bool setBool(const DataBaseIdent& ident, bool value) override;
    bool setString(const DataBaseIdent& ident, const ZEBString& value) override;
    bool findItemId(const char* name, std::int32_t& id) override;

private:
    const IZEBDataBase& m_handle;
};

// Installs an access over the installed database (made once per process).
void installDataBaseItemAccess();
