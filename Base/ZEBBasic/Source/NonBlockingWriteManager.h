#pragma once

#include <atomic>
#include <cstdint>

// Lock-free multi-buffering for one writer and any number of readers. The writer asks
// for the buffer to fill and reports when it is done; a reader takes the sequence, reads
// the last completed buffer and then asks whether that buffer can have been overwritten
// meanwhile.
class NonBlockingWriteManager {
public:
    // n buffers, 2..32 (outside raises an assertion).
    explicit NonBlockingWriteManager(std::int32_t n);

    // The buffer index to write; a second begin without end raises an assertion.
    std::int32_t beginWrite();
    void endWrite();
    // The buffer completed last as of a sequence value.
    std::int32_t lastWritten(std::int32_t sequence) const;
    // True when the buffer read since sequence was taken cannot have been overwritten.
    bool isStillValid(std::int32_t sequence) const;
    std::int32_t sequence() const { return m_sequence.load(std::memory_order_acquire); }
    std::int32_t wrapValue() const { return m_wrap; }

private:
    std::atomic<std::int32_t> m_sequence{0};
    std::int32_t m_last = 0;
    std::int32_t m_n;
    std::int32_t m_wrap;
};
