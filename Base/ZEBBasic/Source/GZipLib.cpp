#include "Base/ZEBBasic/Source/GZipLib.h"

#include <zlib.h>

#include <cstdio>

#include "Base/ZEBBasic/Source/AssertHandler.h"

GZipLib::GZipLib() : m_buffer(static_cast<std::size_t>(kTransferSize)) {}

void GZipLib::openMode(long level, char* mode, int size) {
    if (level < 1) {
        level = 1;
    } else if (level > 9) {
        level = 9;
    }
    std::snprintf(mode, static_cast<std::size_t>(size), "wb%ld ", level);
}

bool GZipLib::compress(const char* sourcePath, const char* gzipPath, long level) {
    char mode[16];
    openMode(level, mode, sizeof mode);
    std::FILE* source = std::fopen(sourcePath, "rb");
    if (source == nullptr) {
        return false;
    }
    gzFile target = gzopen(gzipPath, mode);
    if (target == nullptr) {
        ZEB_ASSERT_FAILED();
        std::fclose(source);
        return false;
    }
    bool ok = true;
    while (true) {
        const std::size_t n = std::fread(m_buffer.data(), 1, m_buffer.size(), source);
        if (n == 0) {
            if (std::ferror(source) != 0) {
                ZEB_ASSERT_FAILED();
                ok = false;
            }
            break;
        }
        if (gzwrite(target, m_buffer.data(), static_cast<unsigned>(n)) != static_cast<int>(n)) {
            ZEB_ASSERT_FAILED();
            ok = false;
            break;
        }
    }
    std::fclose(source);
    if (gzclose(target) != Z_OK) {
        ZEB_ASSERT_FAILED();
        ok = false;
    }
    return ok;
}

bool GZipLib::decompress(const char* gzipPath, const char* targetPath) {
    gzFile source = gzopen(gzipPath, "rb");
    if (source == nullptr) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    std::FILE* target = std::fopen(targetPath, "wb");
    if (target == nullptr) {
        ZEB_ASSERT_FAILED();
        gzclose(source);
        return false;
    }
    bool ok = true;
    while (true) {
        const int n = gzread(source, m_buffer.data(), static_cast<unsigned>(m_buffer.size()));
        if (n == 0) {
            break;
        }
        if (n < 0) {
            ZEB_ASSERT_VALUE(n);
            ok = false;
            break;
        }
        if (std::fwrite(m_buffer.data(), 1, static_cast<std::size_t>(n), target) !=
            static_cast<std::size_t>(n)) {
            ZEB_ASSERT_FAILED();
            ok = false;
            break;
        }
    }
    if (std::fclose(target) != 0) {
        ok = false;
    }
    if (gzclose(source) != Z_OK) {
        ZEB_ASSERT_FAILED();
        ok = false;
    }
    return ok;
}
