#pragma once

#include <vector>

// Whole-file gzip compression and expansion on zlib's gzip file functions.
class GZipLib {
public:
    static constexpr long kTransferSize = 16384;

    GZipLib();

    // Level clamped to 1..9. False when the source cannot be opened (no report) or when the
    // gzip file cannot be written (reported).
    bool compress(const char* sourcePath, const char* gzipPath, long level);
    // Data that is not gzip is copied as it stands (zlib reads it transparently).
    bool decompress(const char* gzipPath, const char* targetPath);

    // The open mode used for a level: "wb<level> " after clamping.
    static void openMode(long level, char* mode, int size);

private:
    std::vector<char> m_buffer;
};

// A file compressor over whole files: the archive twin of a file.
class FileCompressor {
public:
    virtual ~FileCompressor() = default;
    virtual bool compress(const char* sourcePath, const char* archivePath) = 0;
    virtual bool expand(const char* archivePath, const char* targetPath) = 0;
};

// The gzip compressor that disk files use for their ".gz" twins, at level 6.
class GZip : public FileCompressor {
public:
    explicit GZip(long level = 6) : m_level(level) {}
    bool compress(const char* sourcePath, const char* archivePath) override {
        return m_lib.compress(sourcePath, archivePath, m_level);
    }
    bool expand(const char* archivePath, const char* targetPath) override {
        return m_lib.decompress(archivePath, targetPath);
    }

private:
    GZipLib m_lib;
    long m_level;
};
