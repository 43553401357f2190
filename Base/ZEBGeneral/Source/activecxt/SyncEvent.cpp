#include "Base/ZEBGeneral/Source/activecxt/SyncEvent.h"

#include <atomic>

#include "Base/ZEBBasic/Source/Singleton.h"

namespace zeb::activecxt {

void SyncEvent::setTimeStamp(const zeb::time::TimeStamp& stamp) {
    if (m_processWide) {
        return;
    }
    Event::setTimeStamp(stamp);
}

struct detail::ProcessWideSyncEvents {
    template <class E> static const zeb::events::EventPtr& instance() {
        static std::atomic<zeb::events::EventPtr*> s_pEvent{nullptr};
        return createOnce(s_pEvent, [] {
            E* pMade = new E();
            static_cast<SyncEvent*>(pMade)->m_processWide = true;
            // Kept for the life of the process.
            return new zeb::events::EventPtr(pMade);
        });
    }
};

const zeb::events::EventPtr& InitEntryEvent::instance() {
    return detail::ProcessWideSyncEvents::instance<InitEntryEvent>();
}
const zeb::events::EventPtr& InitExecuteEvent::instance() {
    return detail::ProcessWideSyncEvents::instance<InitExecuteEvent>();
}
const zeb::events::EventPtr& RunEntryEvent::instance() {
    return detail::ProcessWideSyncEvents::instance<RunEntryEvent>();
}
const zeb::events::EventPtr& RunExecuteEvent::instance() {
    return detail::ProcessWideSyncEvents::instance<RunExecuteEvent>();
}
const zeb::events::EventPtr& PostRunExecuteEvent::instance() {
    return detail::ProcessWideSyncEvents::instance<PostRunExecuteEvent>();
}

} // namespace zeb::activecxt
