#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "Base/ZEBGeneral/Source/event/Event.h"

namespace zeb::events {

// Events by priority (higher first), equal priorities in arrival order. A binary heap in a
// vector; each entry carries an arrival number from a 64-bit counter. Not locked: the owner
// serialises access.
class PriorityEventQueue {
public:
    struct Entry {
        EventPtr event;
        std::uint64_t arrival;
    };

    void push(const EventPtr& event) {
        m_heap.push_back(Entry{event, ++m_arrivals});
        std::push_heap(m_heap.begin(), m_heap.end(), &later);
    }
    const EventPtr& top() const { return m_heap.front().event; }
    void pop() {
        std::pop_heap(m_heap.begin(), m_heap.end(), &later);
        m_heap.pop_back();
    }
    // Removes the first entry and hands its event over without touching its count.
    EventPtr take() {
        std::pop_heap(m_heap.begin(), m_heap.end(), &later);
        EventPtr event = std::move(m_heap.back().event);
        m_heap.pop_back();
        return event;
    }
    bool empty() const { return m_heap.empty(); }
    std::size_t size() const { return m_heap.size(); }
    void clear() { m_heap.clear(); }

private:
    // Heap order: true when a is served after b.
    static bool later(const Entry& a, const Entry& b) {
        const std::int32_t pa = a.event->priority();
        const std::int32_t pb = b.event->priority();
        if (pa != pb) {
            return pa < pb;
        }
        return a.arrival > b.arrival;
    }

    std::vector<Entry> m_heap;
    std::uint64_t m_arrivals = 0;
};

} // namespace zeb::events
