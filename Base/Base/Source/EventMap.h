#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Base/ZEBBasic/Source/DataBaseIdent.h"
#include "Base/ZEBBasic/Source/ZEBString.h"

namespace zeb::eventreport {

// The definition of one reportable event.
struct EventMapItem {
    static constexpr std::int32_t kNoEvent = -100000;

    EventMapItem() = default;
    EventMapItem(const DataBaseIdent& stateItem, std::int32_t auxiliary, const char* key, bool notLogged,
                 bool shown, bool toHandler, std::int32_t logMode, std::int32_t eventId,
                 std::int32_t eventClass, std::int32_t dialog, std::int32_t dialogId, std::int32_t textId,
                 std::int32_t routing)
        : stateItem(stateItem), auxiliary(auxiliary), key(key), notLogged(notLogged), shown(shown),
          toHandler(toHandler), logMode(logMode), eventId(eventId), eventClass(eventClass), dialog(dialog),
          dialogId(dialogId), textId(textId), routing(routing) {}

    DataBaseIdent stateItem;
    std::int32_t auxiliary = -1;
    ZEBString key;
    bool notLogged = false;
    bool shown = false;
    bool toHandler = false;
    std::int32_t logMode = 0;
    std::int32_t eventId = kNoEvent;
    std::int32_t eventClass = 0;
    std::int32_t dialog = 0;
    std::int32_t dialogId = 0;
    std::int32_t textId = 0;
    std::int32_t routing = -1;
};

class IEventMap {
public:
    virtual ~IEventMap() = default;
    virtual bool allEvents(std::vector<EventMapItem>& list) = 0;
    virtual std::int32_t capacity() const = 0;
    virtual std::int32_t count() const = 0;
    virtual bool findByName(const char* key, EventMapItem& out) const = 0;
    virtual EventMapItem item(std::int32_t eventId) = 0;
    virtual void lookup(std::int32_t eventId, EventMapItem& out) = 0;
    virtual void define(const EventMapItem& item) = 0;
};

// Every reportable event's definition by event id.
class EventMap : public IEventMap {
public:
    static constexpr std::int32_t kDefaultCapacity = 250;

    explicit EventMap(std::int32_t capacity);
    // Created on first use under the singleton lock with the capacity set at that moment.
    static EventMap& instance();
    static void setCapacity(std::int32_t size);

    // Every item, ascending event id; false when the map can hold nothing and is empty.
    bool allEvents(std::vector<EventMapItem>& list) override;
    std::int32_t capacity() const override { return m_capacity; }
    std::int32_t count() const override { return static_cast<std::int32_t>(m_items.size()); }
    bool findByName(const char* key, EventMapItem& out) const override;
    // An id not yet in the map is added as a default item first.
    EventMapItem item(std::int32_t eventId) override;
    // An unknown id leaves the item unchanged: "Unknown event id: %d" and an assertion.
    void lookup(std::int32_t eventId, EventMapItem& out) override;
    void define(const EventMapItem& item) override;

    const ZEBString& lastError() const { return m_lastError; }

private:
    bool insert(std::int32_t eventId, const EventMapItem& item);

    ZEBString m_lastError;
    std::map<std::int32_t, EventMapItem> m_items;
    std::int32_t m_capacity;
};

// Defines the framework's own 35 events in the map (the process-wide one by default).
void registerBaseEvents(IEventMap* map = nullptr);

} // namespace zeb::eventreport
