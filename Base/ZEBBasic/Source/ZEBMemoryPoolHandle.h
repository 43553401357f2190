#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/ZEBObject.h"

// A buffer of the variable-size memory pool: its size class (the buffer holds 2^class
// bytes) and the buffer, null when empty. Only meaningful inside one program.
class ZEBMemoryPoolHandle : public ZEBObject {
public:
    ZEBMemoryPoolHandle() = default;
    ZEBMemoryPoolHandle(std::int32_t sizeClass, unsigned char* buffer)
        : m_sizeClass(sizeClass), m_buffer(buffer) {}

    // The buffer; an empty handle raises an assertion and gives null.
    unsigned char* buffer() const;
    std::int32_t sizeClass() const { return m_sizeClass; }
    bool isEmpty() const { return m_buffer == nullptr; }
    void set(std::int32_t sizeClass, unsigned char* buffer) {
        m_sizeClass = sizeClass;
        m_buffer = buffer;
    }

    // Size class (4 bytes), then the buffer address (8 bytes, low word first): 12 bytes.
    int pack(unsigned char* buffer, int size, bool write) override;

private:
    std::int32_t m_sizeClass = 0;
    unsigned char* m_buffer = nullptr;
};
