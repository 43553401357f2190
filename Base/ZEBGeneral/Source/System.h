#pragma once

#include <cstdint>

template <class T> class ZEBList;

namespace zeb::hw {

// The node facts as framework code asks for them; the PC form answers from the module
// information installed in the global holder.
class ISystem {
public:
    virtual ~ISystem() = default;
    virtual std::int32_t nodeNumberOf(std::int32_t kind, std::int32_t index) = 0;
    virtual std::int32_t nodeKindOfModule(std::int32_t module) = 0;
    virtual std::int32_t nodeNumberOfModule(std::int32_t module) = 0;
    virtual std::int32_t nodeKind() = 0;
    virtual std::int32_t nodeNumber() = 0;
    virtual std::int32_t ownModuleNumber() = 0;
    virtual bool reserved7() = 0;
    virtual const char* mainName() = 0;
    virtual const char* ownBoomFolderName() = 0;
    virtual const char* boomName() = 0;
    virtual const char* ownTypeName() = 0;
    virtual const char* typeName(std::int32_t type) = 0;
    virtual const char* indexedName(std::int32_t number, std::int32_t index) = 0;
    virtual void setIndexedName(std::int32_t number, std::int32_t index, const char* name) = 0;
    virtual bool findIndexedName(const char* name, ZEBList<std::int32_t>& list) = 0;
    virtual const char* keyName(std::int32_t key) = 0;
    virtual void setKeyName(std::int32_t key, const char* name) = 0;
};

// One process-wide instance, created on first use and never destroyed.
class System : public ISystem {
public:
    static ISystem& instance();

    std::int32_t nodeNumberOf(std::int32_t kind, std::int32_t index) override;
    std::int32_t nodeKindOfModule(std::int32_t module) override;
    std::int32_t nodeNumberOfModule(std::int32_t module) override;
    std::int32_t nodeKind() override;
    std::int32_t nodeNumber() override;
    std::int32_t ownModuleNumber() override;
    bool reserved7() override { return false; }
    const char* mainName() override;
    const char* ownBoomFolderName() override;
    const char* boomName() override;
    const char* ownTypeName() override;
    const char* typeName(std::int32_t type) override;
    const char* indexedName(std::int32_t number, std::int32_t index) override;
    void setIndexedName(std::int32_t number, std::int32_t index, const char* name) override;
    bool findIndexedName(const char* name, ZEBList<std::int32_t>& list) override;
    const char* keyName(std::int32_t key) override;
    void setKeyName(std::int32_t key, const char* name) override;

private:
    System() = default;
};

} // namespace zeb::hw
