#include "Base/ZEBBasic/Source/ZEBTextBuffer.h"

#include <cstring>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/ZEBText.h"

ZEBTextBuffer::ZEBTextBuffer(ZEBText* file, long capacity)
    : m_block(static_cast<std::size_t>(capacity > 0 ? capacity : 1)), m_capacity(capacity > 0 ? capacity : 1),
      m_cursor(m_block.data()), m_start(m_block.data()), m_file(file) {}

void ZEBTextBuffer::beginWrite() {
    if (m_reading || m_writing) {
        ZEB_ASSERT_FAILED();
        return;
    }
    m_count = 0;
    m_cursor = m_start;
    m_writing = true;
}

void ZEBTextBuffer::beginRead() {
    if (m_reading || m_writing) {
        ZEB_ASSERT_FAILED();
        return;
    }
    m_count = 0;
    m_cursor = m_start;
    m_reading = true;
}

void ZEBTextBuffer::end() {
    if (m_writing) {
        flush();
    }
    m_count = 0;
    m_cursor = m_start;
    m_reading = false;
    m_writing = false;
}

long ZEBTextBuffer::end(long& error) {
    error = 0;
    if (m_writing) {
        flush(error);
    }
    m_count = 0;
    m_cursor = m_start;
    m_reading = false;
    m_writing = false;
    return error;
}

long ZEBTextBuffer::write(const void* data, long length) {
    if (m_file == nullptr || m_reading) {
        ZEB_ASSERT_FAILED();
        return 0;
    }
    if (!m_writing) {
        return m_file->writeRaw(static_cast<const char*>(data), static_cast<int>(length));
    }
    const char* bytes = static_cast<const char*>(data);
    const long free = m_capacity - m_count;
    if (length <= free) {
        std::memcpy(m_cursor, bytes, static_cast<std::size_t>(length));
        m_cursor += length;
        m_count += length;
        if (m_count == m_capacity) {
            flush();
        }
        return length;
    }
    long rest = length;
    if (m_count > 0) {
        std::memcpy(m_cursor, bytes, static_cast<std::size_t>(free));
        m_cursor += free;
        m_count += free;
        flush();
        bytes += free;
        rest = length - free;
    }
    if (rest < m_capacity) {
        std::memcpy(m_cursor, bytes, static_cast<std::size_t>(rest));
        m_cursor += rest;
        m_count += rest;
    } else {
        m_file->writeRaw(bytes, static_cast<int>(rest));
    }
    return length;
}

long ZEBTextBuffer::read(void* data, long length) {
    if (m_file == nullptr || m_writing) {
        ZEB_ASSERT_FAILED();
        return 0;
    }
    if (!m_reading) {
        return m_file->readRaw(static_cast<char*>(data), static_cast<int>(length));
    }
    char* out = static_cast<char*>(data);
    if (m_count >= length) {
        std::memcpy(out, m_cursor, static_cast<std::size_t>(length));
        m_cursor += length;
        m_count -= length;
        return length;
    }
    const long held = m_count;
    std::memcpy(out, m_cursor, static_cast<std::size_t>(held));
    m_cursor += held;
    m_count = 0;
    const long rest = length - held;
    if (rest <= m_capacity) {
        if (fill() <= 0) {
            return held;
        }
        const long take = rest < m_count ? rest : m_count;
        std::memcpy(out + held, m_cursor, static_cast<std::size_t>(take));
        m_cursor += take;
        m_count -= take;
        return held + take;
    }
    const int got = m_file->readRaw(out + held, static_cast<int>(rest));
    return held + (got > 0 ? got : 0);
}

void ZEBTextBuffer::flush() {
    if (m_file == nullptr) {
        ZEB_ASSERT_FAILED();
        return;
    }
    if (m_count > 0) {
        m_file->writeRaw(m_start, static_cast<int>(m_count));
    }
    m_count = 0;
    m_cursor = m_start;
}

void ZEBTextBuffer::flush(long& error) {
    error = 0;
    if (m_file == nullptr) {
        ZEB_ASSERT_FAILED();
        return;
    }
    if (m_count > 0) {
        const int written = m_file->writeRaw(m_start, static_cast<int>(m_count));
        if (written < m_count) {
            error = -1;
        }
    }
    m_count = 0;
    m_cursor = m_start;
}

long ZEBTextBuffer::fill() {
    if (m_count > 0) {
        ZEB_ASSERT_FAILED();
        return 0;
    }
    const int got = m_file->readRaw(m_start, static_cast<int>(m_capacity));
    m_count = got > 0 ? got : 0;
    m_cursor = m_start;
    return m_count;
}
