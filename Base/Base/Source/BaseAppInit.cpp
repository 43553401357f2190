#include "Base/Base/Source/BaseAppInit.h"

#include "Base/Base/Source/EventLogProcessFactory.h"
#include "Base/Base/Source/ModuleInfo.h"
#include "Base/Base/Source/NvVariables.h"

BaseAppInit::BaseAppInit(bool singleModule, int argc, char** argv) : BaseInit(0, argc, argv) {
    m_createCanNet1 = true;
    m_singleModule = singleModule;
}

void BaseAppInit::preDataBase() {}

void BaseAppInit::postDataBase() {
    if (m_singleModule) {
        addNvVariable(-4, 4, 1);
        addNvVariable(-6, 4, 1);
        addNvVariable(-7, 18008, 1);
    }
    EventLogProcessFactory::instance().registerNvVariable();
    addNvVariable(-5, 1000, 1);
}

void BaseAppInit::preMainStart() {
    if (ownHwUnitNo() == 0) {
        EventLogProcessFactory::instance().createEventLogProcess();
    }
}

void BaseAppInit::postMainStart(BAS_DispStartData* /*startData*/) {}

void BaseAppInit::postPreStart() {}
