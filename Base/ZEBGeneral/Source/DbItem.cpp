#include "Base/ZEBGeneral/Source/DbItem.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Crc32.h"

namespace {
std::atomic<DbItem::Notifier> s_notifier{nullptr};
}

void DbItem::setNotifier(Notifier notifier) {
    s_notifier.store(notifier);
}

DbItem::DbItem(const DataBaseTableItem& row, std::int32_t ownUnit, bool resetToDefaults, bool local,
               bool /*reserved*/, zeb::memory::IMemory* memory)
    : m_row(row), m_ownUnit(ownUnit), m_local(local), m_memory(memory),
      m_writeTicks(static_cast<std::size_t>(row.numberOfItems > 0 ? row.numberOfItems : 1), oshTickCount()) {
    if (m_memory == nullptr) {
        ZEB_ASSERT_VALUE(row.id);
        return;
    }
    const bool ramItem = m_row.memType != 0 && m_row.memType != 2;
    m_checked = !ramItem;
    m_handle = m_memory->allocate(m_row.elementSize(), m_row.numberOfItems + (m_checked ? 1 : 0), nullptr);
    if (m_handle < 0) {
        ZEB_ASSERT_VALUE(row.id);
        return;
    }
    if (!resetToDefaults && m_checked) {
        std::vector<unsigned char> stored(static_cast<std::size_t>(m_memory->sizeOf(m_handle)), 0);
        std::uint32_t check = 0;
        if (stored.size() >= dataSize() + 4 && m_memory->read(m_handle, stored.data())) {
            std::memcpy(&check, stored.data() + dataSize(), sizeof check);
        }
        if (check != Crc32::of(stored.data(), static_cast<unsigned long>(dataSize()))) {
            // Damaged values: reported, and the item starts from its defaults.
            ZEB_ASSERT_FORMAT("Db id %d checksum error", row.id);
            resetToDefaults = true;
        }
    }
    if (resetToDefaults || ramItem) {
        const std::vector<unsigned char> bytes = defaults();
        storeAll(bytes.data());
    }
}

std::size_t DbItem::dataSize() const {
    return static_cast<std::size_t>(m_row.elementSize()) * static_cast<std::size_t>(m_row.numberOfItems);
}

bool DbItem::storeAll(const unsigned char* data) {
    if (!m_checked) {
        return m_memory->write(m_handle, data);
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(m_memory->sizeOf(m_handle)), 0);
    std::memcpy(bytes.data(), data, dataSize());
    const std::uint32_t check = Crc32::of(data, static_cast<unsigned long>(dataSize()));
    std::memcpy(bytes.data() + dataSize(), &check, sizeof check);
    return m_memory->write(m_handle, bytes.data());
}

bool DbItem::storeElement(std::int32_t index, const unsigned char* element) {
    if (!m_checked) {
        return m_memory->writeElement(m_handle, element, index);
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(m_memory->sizeOf(m_handle)), 0);
    if (!m_memory->read(m_handle, bytes.data())) {
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(m_row.elementSize());
    std::memcpy(bytes.data() + static_cast<std::size_t>(index) * size, element, size);
    const std::uint32_t check = Crc32::of(bytes.data(), static_cast<unsigned long>(dataSize()));
    std::memcpy(bytes.data() + dataSize(), &check, sizeof check);
    return m_memory->write(m_handle, bytes.data());
}

std::vector<unsigned char> DbItem::defaults() const {
    const std::size_t size = dataSize();
    std::vector<unsigned char> bytes(size, 0);
    if (m_row.type == DBT_STRING) {
        std::memcpy(bytes.data(), m_row.defaultText.data(), std::min(size - 1, m_row.defaultText.size()));
    } else if (m_row.type == DBT_WSTRING) {
        std::memcpy(bytes.data(), m_row.defaultWideText.data(),
                    std::min(size / 2 - 1, m_row.defaultWideText.size()) * 2);
    } else {
        for (std::int32_t i = 0;
             i < m_row.numberOfItems && i < static_cast<std::int32_t>(m_row.defaultValues.size()); ++i) {
            const DbValue value = fromNumber(m_row.defaultValues[static_cast<std::size_t>(i)]);
            std::memcpy(bytes.data() +
                            static_cast<std::size_t>(i) * static_cast<std::size_t>(m_row.elementSize()),
                        value.bytes(), static_cast<std::size_t>(value.size()));
        }
    }
    return bytes;
}

DbValue DbItem::fromNumber(double value) const {
    if (m_row.minValue <= m_row.maxValue) {
        value = std::clamp(value, m_row.minValue, m_row.maxValue);
    }
    if (std::isnan(value)) {
        value = 0;
    }
    switch (m_row.type) {
    case DBT_LONG:
        return DbValue::ofLong(static_cast<std::int32_t>(std::clamp(value, -2147483648.0, 2147483647.0)));
    case DBT_FLOAT:
        return DbValue::ofFloat(static_cast<float>(value));
    case DBT_BOOL:
        return DbValue::ofBool(value != 0);
    case DBT_WORD:
        return DbValue::ofWord(static_cast<std::uint16_t>(std::clamp(value, 0.0, 65535.0)));
    case DBT_DWORD:
        return DbValue::ofDWord(static_cast<std::uint32_t>(std::clamp(value, 0.0, 4294967295.0)));
    case DBT_DOUBLE:
        return DbValue::ofDouble(value);
    default:
        return DbValue();
    }
}

bool DbItem::readElement(std::int32_t index, DbValue& out) {
    if (m_handle < 0 || !validIndex(index)) {
        return false;
    }
    unsigned char bytes[8] = {};
    if (!m_memory->readElement(m_handle, bytes, index)) {
        return false;
    }
    out = DbValue::ofBytes(m_row.type, bytes);
    return true;
}

bool DbItem::writeNumber(std::int32_t index, double value, std::int32_t notifyFlag) {
    if (m_handle < 0 || !validIndex(index) || m_row.isText()) {
        return false;
    }
    const DbValue stored = fromNumber(value);
    const bool changed = !m_memory->equalsElement(m_handle, stored.bytes(), index);
    if (changed && !storeElement(index, stored.bytes())) {
        return false;
    }
    m_writeTicks[static_cast<std::size_t>(index)] = oshTickCount();
    notify(index, changed, notifyFlag != 0);
    return true;
}

bool DbItem::writeElement(std::int32_t index, const DbValue& value, std::int32_t notifyFlag) {
    if (!m_row.isText()) {
        return writeNumber(index, value.toDouble(), notifyFlag);
    }
    if (m_handle < 0 || !validIndex(index) || value.type() != m_row.type) {
        return false;
    }
    unsigned char chunk[4];
    std::memcpy(chunk, value.bytes(), sizeof chunk);
    // The last element ends the text whatever it holds.
    if (index == m_row.numberOfItems - 1) {
        if (m_row.type == DBT_STRING) {
            chunk[3] = 0;
        } else {
            chunk[2] = 0;
            chunk[3] = 0;
        }
    }
    const bool changed = !m_memory->equalsElement(m_handle, chunk, index);
    if (changed && !storeElement(index, chunk)) {
        return false;
    }
    m_writeTicks[static_cast<std::size_t>(index)] = oshTickCount();
    notify(index, changed, notifyFlag != 0);
    return true;
}

bool DbItem::readText(std::string& out) {
    if (m_handle < 0 || m_row.type != DBT_STRING) {
        return false;
    }
    std::vector<char> bytes(static_cast<std::size_t>(m_memory->sizeOf(m_handle)) + 1, 0);
    if (!m_memory->read(m_handle, bytes.data())) {
        return false;
    }
    out.assign(bytes.data(), strnlen(bytes.data(), dataSize()));
    return true;
}

bool DbItem::readWideText(std::u16string& out) {
    if (m_handle < 0 || m_row.type != DBT_WSTRING) {
        return false;
    }
    std::vector<char16_t> chars(static_cast<std::size_t>(m_memory->sizeOf(m_handle)) / 2 + 1, 0);
    if (!m_memory->read(m_handle, chars.data())) {
        return false;
    }
    std::size_t length = 0;
    while (length < dataSize() / 2 && chars[length] != 0) {
        ++length;
    }
    out.assign(chars.data(), length);
    return true;
}

bool DbItem::writeTextBytes(const void* chars, std::size_t count) {
    const std::size_t size = dataSize();
    std::vector<unsigned char> bytes(size, 0);
    // The last element always ends the text.
    std::memcpy(bytes.data(), chars, std::min(count, size - (m_row.type == DBT_STRING ? 1 : 2)));
    std::vector<unsigned char> stored(static_cast<std::size_t>(m_memory->sizeOf(m_handle)), 0);
    const bool changed =
        !m_memory->read(m_handle, stored.data()) || std::memcmp(stored.data(), bytes.data(), size) != 0;
    if (changed && !storeAll(bytes.data())) {
        return false;
    }
    std::fill(m_writeTicks.begin(), m_writeTicks.end(), oshTickCount());
    notify(0, changed, false);
    return true;
}

bool DbItem::writeText(const std::string& text) {
    if (m_handle < 0 || m_row.type != DBT_STRING) {
        return false;
    }
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(m_row.maxValue));
    return writeTextBytes(text.data(), length);
}

bool DbItem::writeWideText(const std::u16string& text) {
    if (m_handle < 0 || m_row.type != DBT_WSTRING) {
        return false;
    }
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(m_row.maxValue));
    return writeTextBytes(text.data(), length * 2);
}

std::int32_t DbItem::reportedUnit() const {
    // The unit the item belongs to, so that a subscriber finds its own ident in the notice; a
    // node without a unit (none configured) reports unit 0, the unit of local items.
    return m_ownUnit >= 0 ? m_ownUnit : 0;
}

void DbItem::notify(std::int32_t index, bool changed, bool force) {
    Notifier notifier = s_notifier.load();
    if (notifier == nullptr || m_subscribers.empty()) {
        return;
    }
    DbValue value;
    if (!readElement(index, value)) {
        return;
    }
    const DataBaseIdent ident(m_row.id, reportedUnit(), index);
    for (const Subscriber& s : m_subscribers) {
        if (s.index == index && (changed || force || s.everyWrite)) {
            notifier(s.process, ident, m_row.type, value);
        }
    }
}

bool DbItem::addSubscriber(const ProcessIdent& subscriber, std::int32_t index, bool everyWrite,
                           bool sendNow) {
    if (!validIndex(index)) {
        return false;
    }
    auto it = std::find_if(m_subscribers.begin(), m_subscribers.end(),
                           [&](const Subscriber& s) { return s.index == index && s.process == subscriber; });
    if (it != m_subscribers.end()) {
        ++it->count;
        it->everyWrite = it->everyWrite || everyWrite;
    } else {
        m_subscribers.push_back(Subscriber{subscriber, index, 1, everyWrite});
    }
    if (sendNow) {
        Notifier notifier = s_notifier.load();
        DbValue value;
        if (notifier != nullptr && readElement(index, value)) {
            notifier(subscriber, DataBaseIdent(m_row.id, reportedUnit(), index), m_row.type, value);
        }
    }
    return true;
}

bool DbItem::removeSubscriber(const ProcessIdent& subscriber, std::int32_t index, std::int32_t /*flag*/) {
    auto it = std::find_if(m_subscribers.begin(), m_subscribers.end(),
                           [&](const Subscriber& s) { return s.index == index && s.process == subscriber; });
    if (it == m_subscribers.end()) {
        return false;
    }
    if (--it->count <= 0) {
        m_subscribers.erase(it);
    }
    return true;
}

std::uint32_t DbItem::millisecondsSinceWrite(std::int32_t index) const {
    if (!validIndex(index)) {
        return 0;
    }
    return oshTickCount() - m_writeTicks[static_cast<std::size_t>(index)];
}
