#pragma once

#include <cstdint>

template <class T> class ZEBList;

namespace zeb {

// The node-specific facts (node kind, node number, module and boom names, folders) that the
// node start-up installs in GlobalModuleInfo. `nodeKind` and `nodeNumber` are the own node's;
// `nodeNumber` is what a ProcessIdent's hardware unit holds, `ownModuleNumber` the own node's
// number in the numbering of `nodeNumberOf`.
class IModuleInfo {
public:
    virtual const char* moduleName(std::int32_t module) const = 0;
    virtual std::int32_t nodeKind() const = 0;
    virtual std::int32_t nodeNumber() const = 0;
    virtual std::int32_t lookupValue(std::int32_t index, std::int32_t key) const = 0;
    virtual std::int32_t ownModuleNumber() const = 0;
    virtual std::int32_t nodeNumberOfModule(std::int32_t module) const = 0;
    virtual const char* indexedName(std::int32_t number, std::int32_t index) const = 0;
    virtual std::int32_t ownDatabaseUnit() const = 0;
    virtual bool isDatabaseClient() const = 0;
    virtual const char* ownTypeName() const = 0;
    virtual std::int32_t nodeNumberOf(std::int32_t kind, std::int32_t index) const = 0;
    virtual std::int32_t nodeKindOfModule(std::int32_t module) const = 0;
    virtual const char* boomName() const = 0;
    virtual const char* typeName(std::int32_t type) const = 0;
    virtual const char* mainName() const = 0;
    virtual const char* boomFolderName(std::int32_t boom) const = 0;
    virtual const char* ownBoomFolderName() const = 0;
    virtual std::int32_t inputNumber(const char* name) const = 0;
    virtual std::int32_t lookupKey(std::int32_t index, std::int32_t value) const = 0;
    virtual bool listValues(std::int32_t index, ZEBList<std::int32_t>& list) const = 0;
    virtual const char* keyName(std::int32_t key) const = 0;
    virtual void setKeyName(std::int32_t key, const char* name) = 0;
    virtual void setIndexedName(std::int32_t number, std::int32_t index, const char* name) = 0;
    virtual bool findIndexedName(const char* name, ZEBList<std::int32_t>& list) const = 0;
    virtual std::int32_t numberOfName(const char* name) const = 0;

protected:
    // Never deleted through the interface: the installed one lives as long as the program.
    ~IModuleInfo() = default;
};

} // namespace zeb
