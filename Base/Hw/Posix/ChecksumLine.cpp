#include "Base/Hw/Posix/ChecksumLine.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Base/Hw/Posix/StdioFile.h"
#include "Base/ZEBBasic/Source/Crc32.h"
#include "Base/ZEBBasic/Source/SplitMix64.h"

namespace zeb::hw {

namespace {

constexpr int kLineBuffer = 300;

// CRC of the whole file as stored (binary, line ends kept), read in 300-byte line pieces
// and each piece taken up to its first zero byte.
bool crcOfFile(const char* path, std::uint32_t polynomial, std::uint32_t& crc) {
    StdioFile file(path);
    if (!file.open(5)) {
        return false;
    }
    Crc32 engine(polynomial);
    char line[kLineBuffer];
    while (file.getLine(line, kLineBuffer, true)) {
        engine.update(line, std::strlen(line));
    }
    crc = engine.result();
    return true;
}

bool writeChecksumLine(const char* path, std::uint32_t polynomial, const char* format) {
    std::uint32_t crc = 0;
    if (!crcOfFile(path, polynomial, crc)) {
        return false;
    }
    StdioFile file(path);
    if (!file.open(4)) {
        return false;
    }
    char text[64];
    std::snprintf(text, sizeof text, format, static_cast<unsigned long>(crc));
    return file.print(text, true);
}

bool isSeparator(char c) {
    return c == ' ' || c == ';' || c == '=' || c == '\t' || c == '\n';
}

// Pieces of the line split at blanks, ';', '=', tabs and LF; empty pieces are skipped.
void splitChecksumLine(const char* line, std::string& first, std::string& second, bool& hasSecond) {
    first.clear();
    second.clear();
    hasSecond = false;
    int piece = 0;
    const char* p = line;
    while (*p != '\0' && piece < 2) {
        while (*p != '\0' && isSeparator(*p)) {
            ++p;
        }
        if (*p == '\0') {
            break;
        }
        const char* start = p;
        while (*p != '\0' && !isSeparator(*p)) {
            ++p;
        }
        if (piece == 0) {
            first.assign(start, p);
        } else {
            second.assign(start, p);
            hasSecond = true;
        }
        ++piece;
    }
}

// Published constants are pinned at the ends; the rest come from a fixed generator and
// never leave the process.
constexpr std::array<std::uint32_t, 256> makeHashTable() {
    std::array<std::uint32_t, 256> table{};
    std::uint64_t state = 0x2545F4914F6CDD1DULL;
    for (auto& entry : table) {
        entry = static_cast<std::uint32_t>(splitMix64Next(state) >> 32);
    }
    table[0] = 0xF53E1837u;
    table[1] = 0x5F14C86Bu;
    table[2] = 0x9EE3964Cu;
    table[3] = 0xFA796D53u;
    table[255] = 0x45EF170Au;
    return table;
}

constexpr std::array<std::uint32_t, 256> kHashTable = makeHashTable();

} // namespace

bool writeImageChecksum(const char* path) {
    return writeChecksumLine(path, kImageChecksumPolynomial, ";CHECKSUM      =     %lX");
}

bool writeConfigChecksum(const char* path) {
    return writeChecksumLine(path, kConfigChecksumPolynomial, "CHECKSUM                 %lX");
}

bool verifyChecksumLine(const char* path, std::uint32_t polynomial) {
    Crc32 engine(polynomial);
    StdioFile file(path);
    if (!file.open(5)) {
        return false;
    }
    bool result = false;
    char line[kLineBuffer];
    while (file.getLine(line, kLineBuffer, true)) {
        if (std::strstr(line, "CHECKSUM") != nullptr) {
            std::string first;
            std::string second;
            bool hasSecond = false;
            splitChecksumLine(line, first, second, hasSecond);
            if (first == "CHECKSUM") {
                if (hasSecond) {
                    const unsigned long stored = std::strtoul(second.c_str(), nullptr, 16);
                    result = stored == engine.result();
                }
                break;
            }
        }
        engine.update(line, std::strlen(line));
    }
    return result;
}

bool verifyImageChecksum(const char* path) {
    return verifyChecksumLine(path, kImageChecksumPolynomial) ||
           verifyChecksumLine(path, kOldImageChecksumPolynomial);
}

bool verifyConfigChecksum(const char* path) {
    return verifyChecksumLine(path, kConfigChecksumPolynomial);
}

std::uint32_t hashBytes(const void* data, std::size_t length, std::uint32_t seed) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::uint32_t h = seed;
    for (std::size_t i = 0; i < length; ++i) {
        h = (h ^ kHashTable[bytes[i]]) * 3u;
    }
    return h;
}

const std::uint32_t* byteHashTable() {
    return kHashTable.data();
}

} // namespace zeb::hw
