#include "Base/ZEBGeneral/Source/iofbd/GlobalFunctionBlockDiagramService.h"

#include <mutex>

#include "Base/ZEBBasic/Source/Singleton.h"

namespace zeb::iofbd {
namespace {
std::mutex g_identMutex;
ProcessIdent g_ident;
std::atomic<GlobalFunctionBlockDiagramService*> g_service{nullptr};
} // namespace

void GlobalFunctionBlockDiagramService::setProcessIdent(const ProcessIdent& ident) {
    std::lock_guard<std::mutex> guard(g_identMutex);
    g_ident = ident;
}

ProcessIdent GlobalFunctionBlockDiagramService::processIdent() {
    std::lock_guard<std::mutex> guard(g_identMutex);
    return g_ident;
}

GlobalFunctionBlockDiagramService& GlobalFunctionBlockDiagramService::create() {
    return createOnce(g_service, [] { return new GlobalFunctionBlockDiagramService(); });
}

bool GlobalFunctionBlockDiagramService::isCreated() {
    return g_service.load() != nullptr;
}

} // namespace zeb::iofbd
