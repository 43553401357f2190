#include "Base/ZEBGeneral/Source/event/EventDispatcherRegistry.h"

#include <atomic>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/Singleton.h"

namespace zeb::events::detail {

EventDispatcherRegistry& EventDispatcherRegistry::instance() {
    static std::atomic<EventDispatcherRegistry*> s_instance{nullptr};
    return createOnce(s_instance, [] { return new EventDispatcherRegistry(); });
}

void EventDispatcherRegistry::registerDispatcher(IEventDispatcher* pDispatcher, const ProcessIdent& process) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_dispatchers[process] = pDispatcher;
}

IEventDispatcher* EventDispatcherRegistry::getDispatcher(const ProcessIdent& process) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_dispatchers.find(process);
    if (it == m_dispatchers.end()) {
        ZEB_THROW(zeb::exception::BaseException, "EventDispacher not regsitered");
    }
    return it->second;
}

void EventDispatcherRegistry::unregisterDispatcher(const ProcessIdent& process) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_dispatchers.erase(process);
}

} // namespace zeb::events::detail
