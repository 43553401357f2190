#include "Base/ZEBBasic/Source/NonBlockingWriteManager.h"

#include "Base/ZEBBasic/Source/AssertHandler.h"

NonBlockingWriteManager::NonBlockingWriteManager(std::int32_t n) : m_n(n) {
    if (n < 2) {
        ZEB_ASSERT_VALUE(n);
    }
    if (n > 32) {
        ZEB_ASSERT_VALUE(n);
    }
    if (m_n < 1) {
        m_n = 1; // keeps the index arithmetic defined after the report
    }
    m_wrap = m_n * ((((std::int32_t{1} << 30) - 1) / (2 * m_n)) * 2);
}

std::int32_t NonBlockingWriteManager::beginWrite() {
    const std::int32_t s =
        m_sequence.exchange(m_sequence.load(std::memory_order_relaxed) + 1, std::memory_order_acq_rel);
    if ((s & 1) != 0) {
        ZEB_ASSERT_FAILED();
    }
    m_last = s;
    return (s / 2) % m_n;
}

void NonBlockingWriteManager::endWrite() {
    std::int32_t next = m_last + 2;
    if (next >= m_wrap) {
        next = 0;
    }
    m_sequence.exchange(next, std::memory_order_acq_rel);
}

std::int32_t NonBlockingWriteManager::lastWritten(std::int32_t s) const {
    if (s < 2) {
        s += m_wrap;
    }
    return (s / 2 - 1) % m_n;
}

bool NonBlockingWriteManager::isStillValid(std::int32_t s) const {
    std::int32_t now = m_sequence.load(std::memory_order_acquire);
    if (now < s) {
        now += m_wrap;
    }
    return now - (s & ~std::int32_t{1}) <= 2 * m_n - 2;
}
