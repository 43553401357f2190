#include "Base/ZEBGeneral/Source/file/FileCompressor.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBGeneral/Source/IDisk.h"
#include "Base/ZEBGeneral/Source/ZEBFileFactory.h"
#include "Base/ZEBGeneral/Source/file/FileIdentity.h"

namespace {

constexpr int kBlock = FileCompressor::kBlockSize;
// Deep enough for any folder tree of a node's disk; a deeper one is a link loop.
constexpr int kMaxDepth = 32;

// Header fields: offset and width.
struct Field {
    int offset;
    int width;
};
constexpr Field kName{0, 100};
constexpr Field kMode{100, 8};
constexpr Field kOwner{108, 8};
constexpr Field kGroup{116, 8};
constexpr Field kSize{124, 12};
constexpr Field kTime{136, 12};
constexpr Field kChecksum{148, 8};
constexpr int kType = 156;
constexpr Field kMagic{257, 6};
constexpr Field kVersion{263, 2};
constexpr Field kPrefix{345, 155};

// Zero-padded octal digits filling all but the last byte, which stays NUL; false when the
// value needs more digits.
bool putOctal(unsigned char* block, Field field, std::uint64_t value) {
    for (int i = field.width - 2; i >= 0; --i) {
        block[field.offset + i] = static_cast<unsigned char>('0' + (value & 7u));
        value >>= 3;
    }
    block[field.offset + field.width - 1] = '\0';
    return value == 0;
}

void putText(unsigned char* block, Field field, const std::string& text) {
    std::memcpy(block + field.offset, text.data(), std::min<std::size_t>(text.size(), field.width));
}

// The name below the source directory, with "/" between its parts.
std::string memberName(const ZEBFileInfo& sourceDirectory, const ZEBFileInfo& file) {
    auto slashed = [](const char* text) {
        std::string out = text;
        std::replace(out.begin(), out.end(), '\\', '/');
        const std::size_t first = out.find_first_not_of('/');
        if (first == std::string::npos) {
            return std::string();
        }
        const std::size_t last = out.find_last_not_of('/');
        return out.substr(first, last - first + 1);
    };
    const std::string folder = slashed(sourceDirectory.name().text());
    std::string name = slashed(file.name().text());
    if (!folder.empty() && name.size() > folder.size() && name.compare(0, folder.size(), folder) == 0 &&
        name[folder.size()] == '/') {
        name.erase(0, folder.size() + 1);
    }
    return name;
}

ZEBFileInfo child(const ZEBFileInfo& folder, const char* name) {
    ZEBFileInfo out(folder);
    ZEBString path = folder.name();
    if (!path.isEmpty()) {
        path.append("\\");
    }
    path.append(name);
    out.setName(path, false);
    return out;
}

class TarWriter {
public:
    TarWriter(const ZEBFileInfo& sourceDirectory, const ZEBFileInfo& archive, ZEBFile& out)
        : m_source(sourceDirectory), m_archiveInfo(archive), m_out(out) {}

    bool add(const ZEBFileInfo& file, int depth) {
        if (isSameFile(file, m_archiveInfo)) {
            return true;
        }
        const std::string name = memberName(m_source, file);
        if (name.empty()) {
            ZEB_ASSERT_FORMAT("%s", "tar member without a name");
            return false;
        }
        if (file.medium() == FT_DISK && IDisk().isDirectory(file)) {
            return addFolder(file, name, depth);
        }
        return addFile(file, name);
    }

    // The two zero blocks, then zeros up to the end of the record.
    bool finish() {
        const long end = m_written + 2 * kBlock;
        const long padded = (end + FileCompressor::kRecordSize - 1) / FileCompressor::kRecordSize *
                            FileCompressor::kRecordSize;
        static const unsigned char zeros[kBlock] = {};
        while (m_written < padded) {
            if (!write(zeros, kBlock)) {
                return false;
            }
        }
        return true;
    }

private:
    bool addFolder(const ZEBFileInfo& folder, const std::string& name, int depth) {
        if (depth >= kMaxDepth) {
            ZEB_ASSERT_FORMAT("folder tree too deep: %s", name.c_str());
            return false;
        }
        FileCompressor::Member member;
        member.name = name + "/";
        member.directory = true;
        member.mode = 0755;
        if (!writeHeader(member)) {
            return false;
        }
        ZEBList<ZEBFileData> entries;
        IDisk().listFileData(child(folder, "*.*"), entries);
        for (auto* node = entries.head(); node != nullptr; node = node->next) {
            const ZEBString& entry = node->value.m_name;
            if (entry == "." || entry == "..") {
                continue;
            }
            if (!add(child(folder, entry.text()), depth + 1)) {
                return false;
            }
        }
        return true;
    }

    bool addFile(const ZEBFileInfo& info, const std::string& name) {
        std::shared_ptr<ZEBFile> file = ZEBFileFactory().createFile(info);
        if (!file || !file->open(FM_READ_BINARY)) {
            return false;
        }
        FileCompressor::Member member;
        member.name = name;
        member.size = file->size();
        CalendarTime created;
        CalendarTime accessed;
        CalendarTime written;
        if (file->getFileTime(created, accessed, written) && !written.isNull()) {
            member.modified = std::max<long>(written.toSeconds(), 0);
        }
        if (info.medium() == FT_DISK && IDisk().isReadOnly(info)) {
            member.mode = 0444;
        }
        bool ok = member.size >= 0 && writeHeader(member);
        std::int64_t copied = 0;
        unsigned char block[kBlock];
        while (ok) {
            const int got = file->readBlock(block, 1, kBlock);
            if (got <= 0) {
                break;
            }
            copied += got;
            // A file that grows while it is packed would overrun its header's size.
            if (copied > member.size) {
                ok = false;
                break;
            }
            std::memset(block + got, 0, static_cast<std::size_t>(kBlock - got));
            ok = write(block, kBlock);
        }
        file->close();
        if (ok && copied != member.size) {
            ZEB_ASSERT_FORMAT("%s changed while packed", name.c_str());
            ok = false;
        }
        return ok;
    }

    bool writeHeader(const FileCompressor::Member& member) {
        unsigned char block[kBlock];
        if (!FileCompressor::makeHeader(member, block)) {
            ZEB_ASSERT_FORMAT("no tar header for %s", member.name.c_str());
            return false;
        }
        return write(block, kBlock);
    }

    bool write(const unsigned char* data, int length) {
        if (m_out.writeBlock(data, 1, length) != length) {
            return false;
        }
        m_written += length;
        return true;
    }

    const ZEBFileInfo& m_source;
    const ZEBFileInfo& m_archiveInfo;
    ZEBFile& m_out;
    long m_written = 0;
};

} // namespace

bool FileCompressor::makeHeader(const Member& member, unsigned char (&block)[kBlockSize]) {
    std::memset(block, 0, sizeof block);
    const std::string& name = member.name;
    if (name.empty()) {
        return false;
    }
    if (name.size() <= static_cast<std::size_t>(kName.width)) {
        putText(block, kName, name);
    } else {
        // Split at the last "/" that leaves a folder part short enough for the prefix field.
        std::size_t cut = name.rfind('/', std::min<std::size_t>(name.size() - 1, kPrefix.width));
        // A folder's own trailing "/" belongs to its name part.
        if (cut == name.size() - 1 && cut > 0) {
            cut = name.rfind('/', cut - 1);
        }
        if (cut == std::string::npos || cut == 0 || cut > static_cast<std::size_t>(kPrefix.width) ||
            name.size() - cut - 1 > static_cast<std::size_t>(kName.width)) {
            return false;
        }
        putText(block, kPrefix, name.substr(0, cut));
        putText(block, kName, name.substr(cut + 1));
    }
    if (member.size < 0 || member.modified < 0) {
        return false;
    }
    bool ok = putOctal(block, kMode, member.mode & 07777u);
    ok = putOctal(block, kOwner, 0) && ok;
    ok = putOctal(block, kGroup, 0) && ok;
    ok = putOctal(block, kSize, member.directory ? 0 : static_cast<std::uint64_t>(member.size)) && ok;
    ok = putOctal(block, kTime, static_cast<std::uint64_t>(member.modified)) && ok;
    if (!ok) {
        return false;
    }
    block[kType] = member.directory ? '5' : '0';
    std::memcpy(block + kMagic.offset, "ustar", 6);
    std::memcpy(block + kVersion.offset, "00", 2);
    // The checksum counts its own field as eight blanks.
    std::memset(block + kChecksum.offset, ' ', kChecksum.width);
    std::uint32_t sum = 0;
    for (const unsigned char byte : block) {
        sum += byte;
    }
    putOctal(block, Field{kChecksum.offset, 7}, sum);
    block[kChecksum.offset + 7] = ' ';
    return true;
}

bool FileCompressor::writeTar(const ZEBFileInfo& sourceDirectory, const std::vector<ZEBFileInfo>& files,
                              const ZEBFileInfo& archive) {
    std::shared_ptr<ZEBFile> out = ZEBFileFactory().createFile(archive);
    if (!out || !out->open(FM_WRITE_BINARY)) {
        return false;
    }
    TarWriter writer(sourceDirectory, archive, *out);
    bool ok = true;
    for (const ZEBFileInfo& file : files) {
        if (!writer.add(file, 0)) {
            ok = false;
            break;
        }
    }
    ok = ok && writer.finish();
    int error = 0;
    out->close(error);
    if (!ok || error != 0) {
        out->remove();
        return false;
    }
    return true;
}
