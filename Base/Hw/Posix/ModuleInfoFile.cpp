#include "Base/Hw/Posix/ModuleInfoFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBBasic/Source/Crc32.h"
#include "Base/ZEBBasic/Source/commandline/ZEBCommandLine.h"
#include "Base/ZEBBasic/Source/Singleton.h"

namespace zeb::modulefile {
namespace {
std::mutex s_folderMutex;
// Empty: the node's main folder.
std::string& folderText() {
    static std::string text;
    return text;
}

bool numberText(const std::string& text, int base, unsigned long long& value) {
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t') {
        ++begin;
    }
    if (*begin == '\0' || *begin == '-') {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(begin, &end, base);
    if (end == begin || errno != 0) {
        return false;
    }
    // Trailing line ends and blanks are allowed; anything else makes it no number.
    for (; *end != '\0'; ++end) {
        if (*end != '\r' && *end != '\n' && *end != ' ' && *end != '\t') {
            return false;
        }
    }
    return true;
}
} // namespace

std::uint32_t parseUnsigned(const std::string& text) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    unsigned long long value = 0;
    if (!numberText(hex ? text.substr(2) : text, hex ? 16 : 10, value) || value > 0xFFFFFFFFull) {
        return 0;
    }
    return static_cast<std::uint32_t>(value);
}

long parseInteger(const std::string& text) {
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t') {
        ++begin;
    }
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 0);
    if (end == begin || errno != 0) {
        return 0;
    }
    for (; *end != '\0'; ++end) {
        if (*end != '\r' && *end != '\n' && *end != ' ' && *end != '\t') {
            return 0;
        }
    }
    return value;
}

Contents read(const std::string& path, const char* separators, const std::vector<std::string>& keys) {
    Contents contents;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return contents;
    }
    contents.opened = true;
    Crc32 crc(kPolynomial);
    char buffer[kMaxLineLength + 1];
    while (std::fgets(buffer, sizeof buffer, file) != nullptr) {
        std::string piece(buffer);
        if (piece.size() >= 2 && piece[piece.size() - 2] == '\r' && piece.back() == '\n') {
            piece.erase(piece.size() - 2, 1);
        }
        const ZEBCommandLine pairs(piece.c_str(), separators);
        ZEBString text;
        const bool isCheckSumLine = pairs.value(ZEBString("CheckSum"), text);
        if (isCheckSumLine) {
            contents.hasCheckSum = true;
            contents.storedCheckSum = parseUnsigned(text.text());
        }
        for (const std::string& key : keys) {
            if (pairs.value(ZEBString(key.c_str()), text)) {
                contents.values[key] = text.text();
            }
        }
        if (!isCheckSumLine) {
            crc.update(piece.data(), piece.size());
        }
    }
    std::fclose(file);
    contents.computedCheckSum = crc.result();
    // Without a "CheckSum" line nothing of the file is trusted.
    contents.valid = contents.hasCheckSum && contents.storedCheckSum == contents.computedCheckSum;
    return contents;
}

std::uint32_t checkSum(const std::vector<std::string>& lines) {
    Crc32 crc(kPolynomial);
    for (const std::string& line : lines) {
        crc.update(line.data(), line.size());
    }
    return crc.result();
}

bool write(const std::string& path, const std::vector<std::string>& lines) {
    std::vector<std::string> asRead;
    for (const std::string& line : lines) {
        asRead.push_back(line + "\n");
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    bool ok = true;
    for (const std::string& line : lines) {
        ok = ok && std::fprintf(file, "%s\r\n", line.c_str()) > 0;
    }
    ok = ok && std::fprintf(file, "CheckSum: 0x%08X\r\n", checkSum(asRead)) > 0;
    return std::fclose(file) == 0 && ok;
}

std::string folder() {
    {
        std::lock_guard<std::mutex> lock(s_folderMutex);
        if (!folderText().empty()) {
            return folderText();
        }
    }
    const char* main = oshMainFolder();
    return (main != nullptr && main[0] != '\0') ? main : ".";
}

std::string pathOf(const char* fileName) {
    std::string path = folder();
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path + fileName;
}

void setFolder(const std::string& text) {
    std::lock_guard<std::mutex> lock(s_folderMutex);
    folderText() = text;
}

} // namespace zeb::modulefile

namespace {
std::atomic<ModuleInfoFile*> s_infoFile{nullptr};
}

ModuleInfoFile::ModuleInfoFile(const std::string& path) {
    const auto contents = zeb::modulefile::read(path, ": ", {"PartType"});
    if (contents.valid) {
        auto it = contents.values.find("PartType");
        if (it != contents.values.end()) {
            m_partType = static_cast<std::int32_t>(zeb::modulefile::parseInteger(it->second));
        }
    }
}

ModuleInfoFile& ModuleInfoFile::instance() {
    return createOnce(s_infoFile, [] { return new ModuleInfoFile(zeb::modulefile::pathOf("MOD_INFO.TXT")); });
}

void ModuleInfoFile::resetForTest() {
    delete s_infoFile.exchange(nullptr);
}
