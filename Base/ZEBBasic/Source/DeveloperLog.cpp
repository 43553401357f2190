#include "Base/ZEBBasic/Source/DeveloperLog.h"

#include "Base/ZEBBasic/Include/ZEBRingBuffer.h"

namespace {
// Meant for start-up, before other threads write to the log; not locked.
ZEBRingBuffer<LogItem>* s_buffer = nullptr;
IDeveloperLogStore* s_store = nullptr;

void keep(const ZEBString& text, int code, int kind) {
    if (s_buffer == nullptr) {
        s_buffer = new ZEBRingBuffer<LogItem>(zeb::developerlog::kEarlyBufferCapacity);
    }
    LogItem item;
    item.text = text;
    item.code = code;
    item.kind = kind;
    s_buffer->push(item); // a full buffer drops the line
}
} // namespace

void writeDeveloperLog(const ZEBString& text, int code) {
    if (s_store != nullptr) {
        s_store->store(text, code);
        return;
    }
    keep(text, code, 0);
}

void writeDeveloperLogKind1(const ZEBString& text, int code) {
    if (s_store != nullptr) {
        s_store->storeKind1(text, code);
        return;
    }
    keep(text, code, 1);
}

void setDeveloperLogStore(IDeveloperLogStore* store) {
    s_store = store;
    if (s_buffer == nullptr || store == nullptr) {
        return;
    }
    LogItem item;
    while (s_buffer->pop(item)) {
        switch (item.kind) {
        case 0:
            store->store(item.text, item.code);
            break;
        case 1:
            store->storeKind1(item.text, item.code);
            break;
        case 2:
            store->storeKind2(item.text, item.code);
            break;
        default:
            break;
        }
    }
    delete s_buffer;
    s_buffer = nullptr;
}

namespace zeb::developerlog {
void resetForTest() {
    s_store = nullptr;
    delete s_buffer;
    s_buffer = nullptr;
}
} // namespace zeb::developerlog
