#pragma once

#include "Base/ZEBBasic/Source/IModuleInfo.h"

namespace zeb {

// Answers every question with a neutral value ("", 0, -1, false), so that framework code can
// run before a node's module information is installed (tools, early start-up).
class DefaultModuleInfo : public IModuleInfo {
public:
    DefaultModuleInfo() = default;
    virtual ~DefaultModuleInfo() = default;

    const char* moduleName(std::int32_t) const override { return ""; }
    std::int32_t nodeKind() const override { return 0; }
    std::int32_t nodeNumber() const override { return -1; }
    std::int32_t lookupValue(std::int32_t, std::int32_t) const override { return 0; }
    std::int32_t ownModuleNumber() const override { return -1; }
    std::int32_t nodeNumberOfModule(std::int32_t) const override { return -1; }
    const char* indexedName(std::int32_t, std::int32_t) const override { return ""; }
    std::int32_t ownDatabaseUnit() const override { return -1; }
    bool isDatabaseClient() const override { return false; }
    const char* ownTypeName() const override { return ""; }
    std::int32_t nodeNumberOf(std::int32_t, std::int32_t) const override { return -1; }
    std::int32_t nodeKindOfModule(std::int32_t) const override { return 0; }
    const char* boomName() const override { return ""; }
    const char* typeName(std::int32_t) const override { return ""; }
    const char* mainName() const override { return ""; }
    const char* boomFolderName(std::int32_t) const override { return ""; }
    const char* ownBoomFolderName() const override { return ""; }
    std::int32_t inputNumber(const char*) const override { return -1; }
    std::int32_t lookupKey(std::int32_t, std::int32_t) const override { return -1; }
    bool listValues(std::int32_t, ZEBList<std::int32_t>&) const override { return false; }
    const char* keyName(std::int32_t) const override { return ""; }
    void setKeyName(std::int32_t, const char*) override {}
    void setIndexedName(std::int32_t, std::int32_t, const char*) override {}
    bool findIndexedName(const char*, ZEBList<std::int32_t>&) const override { return false; }
    std::int32_t numberOfName(const char*) const override { return -1; }
};

} // namespace zeb
