#include "Base/Base/Source/EventLogProcessFactory.h"

#include "Base/Base/Source/NvVariables.h"
#include "Base/ZEBBasic/Source/Singleton.h"

EventLogProcessFactory& EventLogProcessFactory::instance() {
    static EventLogProcessFactory* s_instance = nullptr;
    if (s_instance == nullptr) {
        SingletonLock lock;
        if (s_instance == nullptr) {
            s_instance = new EventLogProcessFactory();
        }
    }
    return *s_instance;
}

void EventLogProcessFactory::registerNvVariable() {
    if (m_storageKind == 0) {
        addNvVariable(kNvVariableId, kEntrySize, m_capacity);
    }
}

void EventLogProcessFactory::createEventLogProcess() {}
