#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Base/ZEBGeneral/Source/ZEBFileInfo.h"

// Writes tar archives in the ustar layout: for each member a 512-byte header (name, mode,
// owner, size, modification time, checksum, type), its contents padded to whole 512-byte
// blocks, and at the end two zero blocks, the whole padded to 20-block records.
class FileCompressor {
public:
    // Block and record sizes of the layout.
    static constexpr int kBlockSize = 512;
    static constexpr int kRecordSize = 20 * kBlockSize;

    // Packs the files into the archive, each named by its path below the source directory
    // (with "/" between folders); a folder among them is packed with everything below it.
    // The archive itself is never packed. False, and no archive left behind, when a file
    // cannot be read or changes size while it is read, a name does not fit the header, a
    // folder tree is too deep, or the archive cannot be written.
    static bool writeTar(const ZEBFileInfo& sourceDirectory, const std::vector<ZEBFileInfo>& files,
                         const ZEBFileInfo& archive);

    // One member's header.
    struct Member {
        std::string name; // "/"-separated, relative; a folder's ends with "/"
        std::int64_t size = 0;
        std::int64_t modified = 0; // seconds since 1970
        std::uint32_t mode = 0644;
        bool directory = false;
    };
    // Fills the 512 bytes of a member's header; false when the name does not fit (at most
    // 100 characters, or a folder part of at most 155 and the rest of at most 100) or the
    // size or time do not fit their octal fields.
    static bool makeHeader(const Member& member, unsigned char (&block)[kBlockSize]);
};
