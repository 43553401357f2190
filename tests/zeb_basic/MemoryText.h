#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBBasic/Source/ZEBText.h"

namespace zeb::test {

// A byte stream in memory: block writes append, block reads deliver whole items only.
class MemoryText : public ZEBText {
public:
    using ZEBText::readLine;
    using ZEBText::writeLine;
    using ZEBText::writeText;

    MemoryText() = default;
    explicit MemoryText(std::vector<unsigned char> bytes) : bytes(std::move(bytes)) {}

    int writeBlock(const void* data, int size, int count) override {
        const auto* p = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), p, p + static_cast<std::size_t>(size) * count);
        return count;
    }
    int readBlock(void* data, int size, int count) override {
        std::size_t left = bytes.size() - readPos;
        int items = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(count), left / size));
        if (items > 0) {
            std::memcpy(data, bytes.data() + readPos, static_cast<std::size_t>(items) * size);
        }
        readPos += static_cast<std::size_t>(items) * size;
        return items;
    }
    bool remove() override {
        bytes.clear();
        return true;
    }
    bool readLine(ZEBString&, bool) override { return false; }
    bool readLine(char*, int, bool) override { return false; }
    bool readChar(int&) override { return false; }
    bool writeLine(const ZEBString&, bool) override { return false; }
    bool writeText(const char*, bool) override { return false; }
    bool writeChar(int) override { return false; }

    std::vector<unsigned char> bytes;
    std::size_t readPos = 0;
};

} // namespace zeb::test
