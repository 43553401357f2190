#include "Base/ZEBGeneral/Source/OpPanelMap.h"

#include <atomic>

#include "Base/ZEBBasic/Source/AssertHandler.h"

namespace {
std::atomic<IOpPanelMap*> g_installed{nullptr};
}

void OpPanelMap::init() {
    if (m_initialised) {
        ZEB_ASSERT_FAILED();
        return;
    }
    m_initialised = true;
    buildMap();
}

std::int32_t OpPanelMap::panelTypeOf(std::int32_t) const {
    return -1;
}

void installOpPanelMap(IOpPanelMap* map) {
    g_installed.store(map);
}

IOpPanelMap* installedOpPanelMap() {
    return g_installed.load();
}

IOpPanelMap* createOpPanelMap(std::int32_t panelType) {
    IOpPanelMap* map = nullptr;
    switch (panelType) {
    case 0:
        map = new OpPanelMapT1();
        break;
    case 1:
        map = new OpPanelMapT2();
        break;
    case 2:
        map = new OpPanelMapT3();
        break;
    default:
        ZEB_ASSERT_VALUE(panelType);
        return nullptr;
    }
    installOpPanelMap(map);
    return map;
}

void initialiseOpPanelMap() {
    IOpPanelMap* map = g_installed.load();
    if (map == nullptr) {
        map = new OpPanelMapDummy();
        installOpPanelMap(map);
        ZEB_ASSERT_FAILED();
    }
    map->init();
}

void resetOpPanelMapForTest() {
    g_installed.store(nullptr);
}
