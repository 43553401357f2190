#include "Base/ZEBGeneral/Source/OwnNode.h"

#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"

namespace {
zeb::IModuleInfo& info() {
    return zeb::GlobalModuleInfo::instance().moduleInfo();
}
} // namespace

std::int32_t ownNodeNumber() {
    return info().nodeNumber();
}
std::int32_t ownNodeKind() {
    return info().nodeKind();
}
std::int32_t nodeKindOfModule(std::int32_t module) {
    return info().nodeKindOfModule(module);
}
std::int32_t nodeNumberOfModule(std::int32_t module) {
    return info().nodeNumberOfModule(module);
}
std::int32_t nodeNumberOf(std::int32_t nodeKind, std::int32_t index) {
    return info().nodeNumberOf(nodeKind, index);
}
