#pragma once

#include <map>
#include <mutex>

#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBGeneral/Source/event/IEventDispatcher.h"

namespace zeb::events::detail {

// The directory of the local processes' dispatchers: every active context enters its event
// service under its process ident. It neither creates nor owns dispatchers. Keys are ordered
// by process id, then instance, then node.
class EventDispatcherRegistry {
public:
    EventDispatcherRegistry() = default;
    virtual ~EventDispatcherRegistry() = default;
    EventDispatcherRegistry(const EventDispatcherRegistry&) = delete;
    EventDispatcherRegistry& operator=(const EventDispatcherRegistry&) = delete;

    // Created on first use under the singleton lock, never destroyed.
    static EventDispatcherRegistry& instance();

    // Stores or replaces the entry; a null dispatcher is stored like any other.
    virtual void registerDispatcher(IEventDispatcher* pDispatcher, const ProcessIdent& process);
    // BaseException "EventDispacher not regsitered" when the process has none.
    virtual IEventDispatcher* getDispatcher(const ProcessIdent& process);
    // Withdraws the entry of a context whose construction failed after it was registered.
    virtual void unregisterDispatcher(const ProcessIdent& process);

private:
    std::mutex m_lock;
    std::map<ProcessIdent, IEventDispatcher*> m_dispatchers;
};

} // namespace zeb::events::detail

namespace zeb::events {
using detail::EventDispatcherRegistry;
} // namespace zeb::events
