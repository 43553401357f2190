#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/DeveloperLog.h"
#include "Base/ZEBBasic/Source/ProcessIdent.h"

// The node's developer-log store: every entry becomes one 544-byte memory-pool block sent
// in a memory-pool handle mail (-29) to the developer-log process.
//
// Block layout: text (501 bytes, at most 500 characters, zero-terminated) at 0; the time of
// storing "%04d-%02d-%02d %02d:%02d:%02d" (35 bytes, zero-terminated) at 501; the value
// (32-bit, little-endian) at 536; the tick count in ms (32-bit) at 540.
class DeveloperLogStore : public IDeveloperLogStore {
public:
    static constexpr int kBlockSize = 544;
    static constexpr int kTextOffset = 0;
    static constexpr int kMaxText = 500;
    static constexpr int kTimeOffset = 501;
    static constexpr int kTimeSize = 35;
    static constexpr int kValueOffset = 536;
    static constexpr int kTickOffset = 540;

    void storeKind2(const ZEBString& text, int code) override { store(text, code); }
    void storeKind1(const ZEBString& text, int code) override { store(text, code); }
    void store(const ZEBString& text, int code) override;

    // Fills a block with one entry (the block must hold kBlockSize bytes).
    static void fillBlock(unsigned char* block, const ZEBString& text, std::int32_t value, std::uint32_t tick,
                          const char* timeText);
};

// Installs the store once with the developer-log process as its target; the entries kept
// so far go to it, oldest first. A second installation is an assertion and changes nothing.
void installDeveloperLogStore(const ProcessIdent& target);

namespace zeb::developerlog {
// Test support: forgets the installed target (the base library keeps its own state).
void resetStoreForTest();
} // namespace zeb::developerlog
