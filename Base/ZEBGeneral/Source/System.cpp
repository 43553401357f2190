#include "Base/ZEBGeneral/Source/System.h"

#include <atomic>

#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"
#include "Base/ZEBBasic/Source/Singleton.h"

namespace zeb::hw {

namespace {
zeb::IModuleInfo& info() {
    return zeb::GlobalModuleInfo::instance().moduleInfo();
}
} // namespace

ISystem& System::instance() {
    static std::atomic<System*> s_instance{nullptr};
    return createOnce(s_instance, [] { return new System(); });
}

std::int32_t System::nodeNumberOf(std::int32_t kind, std::int32_t index) {
    return info().nodeNumberOf(kind, index);
}
std::int32_t System::nodeKindOfModule(std::int32_t module) {
    return info().nodeKindOfModule(module);
}
std::int32_t System::nodeNumberOfModule(std::int32_t module) {
    return info().nodeNumberOfModule(module);
}
std::int32_t System::nodeKind() {
    return info().nodeKind();
}
std::int32_t System::nodeNumber() {
    return info().nodeNumber();
}
std::int32_t System::ownModuleNumber() {
    return info().ownModuleNumber();
}
const char* System::mainName() {
    return info().mainName();
}
const char* System::ownBoomFolderName() {
    return info().ownBoomFolderName();
}
const char* System::boomName() {
    return info().boomName();
}
const char* System::ownTypeName() {
    return info().typeName(info().ownModuleNumber());
}
const char* System::typeName(std::int32_t type) {
    return info().typeName(type);
}
const char* System::indexedName(std::int32_t number, std::int32_t index) {
    return info().indexedName(number, index);
}
void System::setIndexedName(std::int32_t number, std::int32_t index, const char* name) {
    info().setIndexedName(number, index, name);
}
bool System::findIndexedName(const char* name, ZEBList<std::int32_t>& list) {
    return info().findIndexedName(name, list);
}
const char* System::keyName(std::int32_t key) {
    return info().keyName(key);
}
void System::setKeyName(std::int32_t key, const char* name) {
    info().setKeyName(key, name);
}

} // namespace zeb::hw
