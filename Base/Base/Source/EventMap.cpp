#include "Base/Base/Source/EventMap.h"

#include <atomic>
#include <cstring>

#include "Base/Base/Source/LanguageConfiguration.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Singleton.h"

namespace zeb::eventreport {

namespace {

std::atomic<std::int32_t> s_capacity{EventMap::kDefaultCapacity};

// Built-in generated ids of the two framework events that open a dialog.
constexpr std::int32_t kRemoteMessageDialog = zeb::globalization::builtInGeneratedId(0);
constexpr std::int32_t kIoMonitorDialog = zeb::globalization::builtInGeneratedId(1);

struct BaseEvent {
    std::int32_t eventId;
    const char* key;
    std::int32_t eventClass;
    std::int32_t logMode;
    std::int32_t dialog;
    std::int32_t textId;
    bool shown;
    std::int32_t dialogId;
    std::int32_t stateItem; // -1: none
};

// The framework's events, in the order they are registered.
constexpr BaseEvent kBaseEvents[] = {
    {-99970, "EV_UNABLE_TO_OPEN_FILE", 0, 2, 0, -40, true, 0, -1},
    {-99954, "EV_UNABLE_TO_OPEN_FILE_LOG_ONLY", 0, 2, 0, -40, false, 0, -1},
    {-99969, "EV_LOAD_UNKNOWN_PARAMETER", 1, 2, 0, -41, true, 0, -1},
    {-99998, "EV_LEVERS_NOT_NEUTRAL", 0, 2, 0, -14, true, 0, -1},
    {-99968, "EV_SAVING_EVENT_LOG", 0, 2, 0, -42, true, 0, -1},
    {-99967, "EV_SAVING_EVENT_LOG_FINISHED", 0, 2, 0, -43, true, 0, -1},
    {-99966, "EV_LOG_C_CAN", 1, 2, 1, -44, false, 0, -1},
    {-99965, "EV_LOG_L_CAN", 1, 2, 1, -45, false, 0, -1},
    {-99964, "EV_ASSERT", 0, 2, 0, -15, true, 0, -1},
    {-99963, "EV_ASSERT_LOG_ONLY", 0, 2, 0, -15, false, 0, -1},
    {-99962, "EV_NO_SUCH_FILE", 0, 2, 0, -46, true, 0, -1},
    {-99961, "EV_BUSY", 0, 2, 0, -47, true, 0, -1},
    {-99960, "EV_FILE_CLEARED", 0, 2, 0, -104, true, 0, -1},
    {-99957, "EV_ASSERT_APP", 0, 2, 0, -17, true, 0, -1},
    {-99956, "EV_ASSERT_APP_LOG_ONLY", 0, 2, 0, -17, false, 0, -1},
    {-99959, "EV_ASSERT_DISP", 0, 2, 0, -18, true, 0, -1},
    {-99958, "EV_ASSERT_DISP_LOG_ONLY", 0, 2, 0, -18, false, 0, -1},
    {-99955, "EV_MODULE_ERROR", 1, 2, 0, -19, true, 0, -1},
    {-99953, "EV_KVT_STARTED", 1, 2, 0, -49, false, 0, -1},
    {-99952, "EV_CHECKSUM_ERROR_DB_FILE", 1, 2, 0, -50, true, 0, -1},
    {-99951, "EV_CHECKSUM_ERROR_CONF_FILE", 1, 2, 0, -51, true, 0, -1},
    {-99950, "EV_ASSERT_CCI", 0, 2, 0, -22, true, 0, -1},
    {-99949, "EV_ASSERT_CCI_LOG_ONLY", 0, 2, 0, -22, false, 0, -1},
    {-99948, "EV_REMOTE_PARAM_LOAD", 1, 2, 0, -52, true, 0, -1},
    {-99947, "EV_REMOTE_REBOOT", 1, 2, 0, -53, true, 0, -1},
    {-99946, "EV_REMOTE_MESSAGE", 1, 0, 1, -54, true, kRemoteMessageDialog, -1},
    {-99945, "EV_LOAD_SAVE_PARAMETER_ERROR", 1, 2, 0, -28, true, 0, -1},
    {-99971, "EV_BOOM_ALLOCATED_OR_PUMP_MOTOR_STARTED", 1, 2, 0, -56, true, 0, -1},
    {-99944, "EV_SYSTEM_RESET", 1, 2, 0, -106, true, 0, -1},
    {-99943, "EV_WLAN_ERROR", 1, 1, 0, -108, true, 0, -1},
    {-99942, "EV_LOAD_PARAMETERS_DONE", 1, 2, 0, -30, false, 0, -1},
    {-99941, "EV_SAVE_PARAMETERS_DONE", 1, 2, 0, -31, false, 0, -1},
    {-99939, "EV_IO_MONITOR", 1, 1, 1, -365, false, kIoMonitorDialog, -1},
    {-99938, "EV_ACL_CHANGED", 1, 2, 0, -366, false, 0, -377},
    {-99937, "EV_OS_DATADISK_ERROR", 2, 2, 0, -367, true, 0, -1},
};
static_assert(std::size(kBaseEvents) == 35);

} // namespace

EventMap::EventMap(std::int32_t capacity) : m_capacity(capacity) {}

EventMap& EventMap::instance() {
    static std::atomic<EventMap*> s_instance{nullptr};
    return createOnce(s_instance, [] { return new EventMap(s_capacity.load()); });
}

void EventMap::setCapacity(std::int32_t size) {
    s_capacity = size;
}

bool EventMap::insert(std::int32_t eventId, const EventMapItem& item) {
    auto it = m_items.find(eventId);
    if (it != m_items.end()) {
        it->second = item;
        return true;
    }
    if (count() >= m_capacity) {
        ZEB_ASSERT_VALUE(eventId);
        return false;
    }
    m_items.emplace(eventId, item);
    return true;
}

bool EventMap::allEvents(std::vector<EventMapItem>& list) {
    if (m_capacity < 1 && m_items.empty()) {
        return false;
    }
    list.clear();
    for (const auto& [id, item] : m_items) {
        list.push_back(item);
    }
    return true;
}

bool EventMap::findByName(const char* key, EventMapItem& out) const {
    if (key == nullptr) {
        return false;
    }
    for (const auto& [id, item] : m_items) {
        if (std::strcmp(item.key.text(), key) == 0) {
            out = item;
            return true;
        }
    }
    return false;
}

EventMapItem EventMap::item(std::int32_t eventId) {
    auto it = m_items.find(eventId);
    if (it == m_items.end()) {
        insert(eventId, EventMapItem());
        it = m_items.find(eventId);
        if (it == m_items.end()) {
            return EventMapItem();
        }
    }
    return it->second;
}

void EventMap::lookup(std::int32_t eventId, EventMapItem& out) {
    auto it = m_items.find(eventId);
    if (it == m_items.end()) {
        m_lastError.format("Unknown event id: %d", static_cast<int>(eventId));
        ZEB_ASSERT_VALUE(eventId);
        return;
    }
    out = it->second;
}

void EventMap::define(const EventMapItem& item) {
    insert(item.eventId, item);
}

void registerBaseEvents(IEventMap* map) {
    IEventMap& target = map != nullptr ? *map : EventMap::instance();
    for (const BaseEvent& e : kBaseEvents) {
        target.define(EventMapItem(DataBaseIdent(e.stateItem, DataBaseIdent::kOwnUnit, 0), -1, e.key, false,
                                   e.shown, false, e.logMode, e.eventId, e.eventClass, e.dialog, e.dialogId,
                                   e.textId, -1));
    }
}

} // namespace zeb::eventreport
