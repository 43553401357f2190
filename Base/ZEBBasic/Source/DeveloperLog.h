#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/ZEBString.h"

// The node's developer-log store. The first two operations forward to store(); the store
// installs itself with setDeveloperLogStore when it is constructed.
class IDeveloperLogStore {
public:
    virtual ~IDeveloperLogStore() = default;
    virtual void storeKind2(const ZEBString& text, int code) = 0;
    virtual void storeKind1(const ZEBString& text, int code) = 0;
    virtual void store(const ZEBString& text, int code) = 0;
};

// One line written before the store existed.
struct LogItem {
    ZEBString text;
    std::int32_t code = 0;
    std::int32_t kind = 0; // 0 store, 1 second operation, 2 first operation
};

// Writes a line to the developer log; before the store exists the line is kept (up to 50
// lines, later ones are dropped) and handed over when the store is installed.
void writeDeveloperLog(const ZEBString& text, int code);
// The same through the store's second operation (the start banner is written this way).
void writeDeveloperLogKind1(const ZEBString& text, int code);
// Installs the store and hands it every kept line, oldest first.
void setDeveloperLogStore(IDeveloperLogStore* store);

namespace zeb::developerlog {
inline constexpr int kEarlyBufferCapacity = 50;
// Test support: no store, no kept lines.
void resetForTest();
} // namespace zeb::developerlog
