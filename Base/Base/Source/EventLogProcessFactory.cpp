#include "Base/Base/Source/EventLogProcessFactory.h"

#include <atomic>

#include "Base/Base/Source/NvVariables.h"
#include "Base/ZEBBasic/Source/Singleton.h"

EventLogProcessFactory& EventLogProcessFactory::instance() {
    static std::atomic<EventLogProcessFactory*> s_instance{nullptr};
    return createOnce(s_instance, [] { return new EventLogProcessFactory(); });
}

void EventLogProcessFactory::registerNvVariable() {
    if (m_storageKind == 0) {
        addNvVariable(kNvVariableId, kEntrySize, m_capacity);
    }
}

void EventLogProcessFactory::createEventLogProcess() {}
