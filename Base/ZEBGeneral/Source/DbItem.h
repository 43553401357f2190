#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/DataBaseIdent.h"
#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBBasic/Source/memory/IMemory.h"
#include "Base/ZEBGeneral/Source/DataBaseTableItem.h"
#include "Base/ZEBGeneral/Source/DbValue.h"

// The run-time item of a table row: its values live in an item store (the NV-RAM proxy or
// plain RAM). Writes clamp to the row's limits, store only changed values and notify the
// subscribers of the element. No lock of its own: the database serialises access.
class DbItem {
public:
    // Hands one change to a subscriber; the node's database installs a sender of its change
    // mail. None installed: changes are not sent.
    using Notifier = void (*)(const ProcessIdent& subscriber, const DataBaseIdent& ident, std::int32_t type,
                              const DbValue& value);
    static void setNotifier(Notifier notifier);

    // With resetToDefaults, or for a RAM item (memory class other than 0 and 2), the defaults
    // are written into memory; otherwise the stored values are kept. The row is copied.
    DbItem(const DataBaseTableItem& row, std::int32_t ownUnit, bool resetToDefaults, bool local,
           bool reserved, zeb::memory::IMemory* memory);

    std::int32_t id() const { return m_row.id; }
    std::int32_t type() const { return m_row.type; }
    std::int32_t numberOfItems() const { return m_row.numberOfItems; }
    const DataBaseTableItem& row() const { return m_row; }
    // Memory class 0: kept over restarts and exported with the image.
    bool isPersistent() const { return m_row.memType == 0; }
    bool isAllocated() const { return m_handle >= 0; }

    // One element as a typed value of the item's type.
    bool readElement(std::int32_t index, DbValue& out);
    // One element from a number: clamped to the limits, converted to the item's type, stored
    // when changed. notify != 0 notifies the subscribers also when the value is unchanged.
    bool writeNumber(std::int32_t index, double value, std::int32_t notify);
    // One element from a typed value: numbers as writeNumber, text chunks as they are.
    bool writeElement(std::int32_t index, const DbValue& value, std::int32_t notify);

    // Text items: the text up to its terminator; writes cut the text to the maximum length.
    bool readText(std::string& out);
    bool writeText(const std::string& text);
    bool readWideText(std::u16string& out);
    bool writeWideText(const std::u16string& text);

    // Repeated subscriptions of one subscriber are counted; each remove drops one.
    // everyWrite: notified also of writes that change nothing; sendNow: the current value is
    // sent at once.
    bool addSubscriber(const ProcessIdent& subscriber, std::int32_t index, bool everyWrite, bool sendNow);
    bool removeSubscriber(const ProcessIdent& subscriber, std::int32_t index, std::int32_t flag);

    // Milliseconds since the element was last written (tick count now minus its write tick).
    std::uint32_t millisecondsSinceWrite(std::int32_t index) const;

private:
    struct Subscriber {
        ProcessIdent process;
        std::int32_t index;
        std::int32_t count;
        bool everyWrite;
    };
    bool validIndex(std::int32_t index) const { return index >= 0 && index < m_row.numberOfItems; }
    DbValue fromNumber(double value) const;
    std::vector<unsigned char> defaults() const;
    void notify(std::int32_t index, bool changed, bool force);
    std::int32_t reportedUnit() const;
    bool writeTextBytes(const void* chars, std::size_t bytes);
    // Bytes of the item's values (without the check word).
    std::size_t dataSize() const;
    // Stores the whole item (dataSize bytes); a checked item gets its check word with it, in
    // the same write, so a cut-off write never leaves values and check word disagreeing.
    bool storeAll(const unsigned char* data);
    bool storeElement(std::int32_t index, const unsigned char* bytes);

    DataBaseTableItem m_row;
    std::int32_t m_ownUnit;
    bool m_local;
    zeb::memory::IMemory* m_memory;
    std::int32_t m_handle = -1;
    // Items kept over restarts (memory class 0 and 2) carry a CRC-32 of their values in one
    // more element behind them; a start that finds it wrong reports the item and resets it.
    bool m_checked = false;
    std::vector<std::uint32_t> m_writeTicks;
    std::vector<Subscriber> m_subscribers;
};
