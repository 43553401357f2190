#include "Base/ZEBGeneral/Source/ZEBFileInfo.h"

#include <string>
#include <vector>

#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/ZEBTokenizer.h"
#include "Base/ZEBGeneral/Source/OsShell.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/file/GlobalFileInfoStringsProvider.h"
#include "Base/ZEBGeneral/Source/file/SafeFileName.h"

ZEBFileInfo::ZEBFileInfo(zeb::hw::IOsShell* osShell, zeb::file::IFileInfoStringsProvider* strings)
    : m_osShell(osShell), m_strings(strings) {}

ZEBFileInfo::ZEBFileInfo(ZEBFileType type, DiskPath path, const ZEBString& name, ZEBFileFormat format,
                         bool upperCase, zeb::hw::IOsShell* osShell,
                         zeb::file::IFileInfoStringsProvider* strings)
    : m_format(format), m_path(path), m_type(type), m_osShell(osShell), m_strings(strings) {
    setName(name, upperCase);
}

ZEBFileInfo::ZEBFileInfo(ZEBFileType type, DiskPath path, const ZEBStringUC& name, ZEBFileFormat format,
                         bool upperCase, zeb::hw::IOsShell* osShell,
                         zeb::file::IFileInfoStringsProvider* strings)
    : m_format(format), m_path(path), m_type(type), m_osShell(osShell), m_strings(strings) {
    setName(name, upperCase);
}

zeb::file::FileInfoStrings* ZEBFileInfo::strings() const {
    return m_strings != nullptr ? m_strings->strings()
                                : zeb::file::GlobalFileInfoStringsProvider::instance().strings();
}

void ZEBFileInfo::setName(const ZEBString& name, bool upperCase) {
    m_name = name;
    if (upperCase) {
        m_name.makeUpper();
    }
}

void ZEBFileInfo::setName(const ZEBStringUC& name, bool upperCase) {
    m_wideName = name;
    if (upperCase) {
        m_wideName.makeUpper();
    }
    m_wideName.toUtf8(m_name);
}

void ZEBFileInfo::wideName(ZEBStringUC& out) const {
    out.fromUtf8(m_name);
}

int ZEBFileInfo::pack(unsigned char* buffer, int size, bool write) {
    int used = packAs32(m_type, buffer, size, write);
    used += packAs32(m_path, buffer + used, size - used, write);
    used += packAs32(m_format, buffer + used, size - used, write);
    if (used != 12) {
        return used;
    }
    if (write) {
        const int length = m_name.length();
        if (size - used < length + 1) {
            ZEB_ASSERT_FAILED();
            return used;
        }
        for (int i = 0; i <= length; ++i) {
            buffer[used + i] = static_cast<unsigned char>(m_name.text()[i]);
        }
        return used + length + 1;
    }
    // Reading: the name must end inside the buffer.
    int end = used;
    while (end < size && buffer[end] != 0) {
        ++end;
    }
    if (end >= size) {
        ZEB_ASSERT_FAILED();
        return used;
    }
    m_name = std::string(reinterpret_cast<const char*>(buffer + used), static_cast<std::size_t>(end - used))
                 .c_str();
    return end + 1;
}

void ZEBFileInfo::textForm(ZEBString& text, bool toText) {
    zeb::file::FileInfoStrings* names = strings();
    if (toText) {
        ZEBString name = m_name;
        name.replaceChar('\\', '/');
        text = names->fileTypeName(m_type);
        text.append("/");
        text += names->diskPathName(m_path);
        text.append("/");
        text += names->fileFormatName(m_format);
        text.append("/");
        text += name;
        return;
    }
    // Everything from the comment character on is ignored; empty parts are skipped.
    std::string source = text.text();
    const auto comment = source.find('!');
    if (comment != std::string::npos) {
        source.erase(comment);
    }
    std::vector<std::string> parts;
    ZEBTokenizer words(source.c_str(), "/", 0);
    for (ZEBString word; words.next(word);) {
        parts.emplace_back(word.text());
    }
    static const char* const kMissing[4] = {"type not found", "path not found", "format not found",
                                            "name not found"};
    for (std::size_t i = parts.size(); i < 4; ++i) {
        ::zeb::assert::assertTrue(false, kMissing[i], __FILE__, __LINE__);
    }
    const ZEBFileType type = names->fileTypeFromName(parts[0].c_str());
    const DiskPath path = names->diskPathFromName(parts[1].c_str());
    const ZEBFileFormat format = names->fileFormatFromName(parts[2].c_str());
    std::string name = parts[3];
    for (std::size_t i = 4; i < parts.size(); ++i) {
        name += "\\" + parts[i];
    }
    m_type = type;
    m_path = path;
    m_format = format;
    m_name = name.c_str();
}

ZEBString ZEBFileInfo::diskFolder() const {
    const char* folder = m_osShell != nullptr ? m_osShell->folderOf(m_path) : oshFolderOf(m_path);
    return ZEBString(folder != nullptr ? folder : "");
}

bool ZEBFileInfo::fullPath(ZEBString& out, bool trimBackslash) const {
    const char* refusal = zeb::file::confinementError(m_name.text());
    if (*refusal != '\0') {
        ZEB_ASSERT_FORMAT("file name refused (%s): %s", refusal, m_name.text());
        out.clear();
        return false;
    }
    out = diskFolder();
    out += m_name;
    if (trimBackslash) {
        std::int32_t length = out.length();
        if (length > 2 && out.text()[length - 1] == '\\' && out.text()[length - 2] != ':') {
            while (length > 0 && out.text()[length - 1] == '\\') {
                --length;
            }
            out = out.left(length);
        }
    }
    return true;
}

bool ZEBFileInfo::baseName(ZEBString& out) const {
    std::int32_t pos = 0;
    if (m_name.findChar('\\', 0, pos, true)) {
        out = m_name.mid(pos + 1);
    } else {
        out = m_name;
    }
    return !out.isEmpty();
}

bool ZEBFileInfo::stem(ZEBString& out, bool lastDot) const {
    if (!baseName(out)) {
        return false;
    }
    std::int32_t pos = 0;
    if (out.findChar('.', 0, pos, lastDot)) {
        out = out.left(pos);
    }
    return true;
}

bool ZEBFileInfo::extension(ZEBString& out) const {
    std::int32_t pos = 0;
    if (!m_name.findChar('.', 0, pos, true)) {
        return false;
    }
    out = m_name.mid(pos + 1);
    return true;
}

bool ZEBFileInfo::extension(ZEBStringUC& out) const {
    ZEBString narrow;
    if (!extension(narrow)) {
        return false;
    }
    out.fromUtf8(narrow);
    return true;
}

void ZEBFileInfo::setExtension(const ZEBString& ext) {
    std::int32_t pos = 0;
    if (m_name.findChar('.', 0, pos, true)) {
        m_name = m_name.left(pos + 1);
    } else {
        m_name.append(".");
    }
    m_name += ext;
}

bool ZEBFileInfo::directory(ZEBString& out) const {
    std::int32_t pos = 0;
    if (!m_name.findChar('\\', 0, pos, true)) {
        return false;
    }
    out = m_name.left(pos);
    return !out.isEmpty();
}

int ZEBFileData::pack(unsigned char* buffer, int size, bool write) {
    int used = packInt32(m_writable, buffer, size, write);
    used += packUInt16(m_attributes, buffer + used, size - used, write);
    used += m_name.pack(buffer + used, size - used, write);
    used += packInt32(m_size, buffer + used, size - used, write);
    return used;
}

const char* ZEBFileData::attributeText() {
    int n = 0;
    static const struct {
        std::uint16_t flag;
        char letter;
    } kLetters[] = {{kReadOnly, 'r'}, {kHidden, 'h'}, {kSystem, 's'}, {kDirectory, 'd'}, {kArchive, 'a'}};
    for (const auto& l : kLetters) {
        if ((m_attributes & l.flag) != 0) {
            m_attributeText[n++] = l.letter;
        }
    }
    m_attributeText[n] = '\0';
    return m_attributeText;
}

void ZEBFileInfo::toMail(ZEBMail& mail) const {
    mail.writeInt32(m_type);
    mail.writeInt32(m_path);
    mail.writeInt32(m_format);
    for (const char* p = m_name.text(); *p != '\0'; ++p) {
        mail.writeUInt8(static_cast<std::uint8_t>(*p));
    }
    mail.writeUInt8(0);
}

void ZEBFileInfo::fromMail(ZEBMail& mail) {
    m_type = static_cast<ZEBFileType>(mail.readInt32());
    m_path = static_cast<DiskPath>(mail.readInt32());
    m_format = static_cast<ZEBFileFormat>(mail.readInt32());
    // The name ends at its zero or at the end of the body (the mail reports reading past it).
    std::string name;
    while (mail.getPosition() < ZEBMail::mailSize()) {
        const std::int32_t before = mail.getPosition();
        const std::uint8_t c = mail.readUInt8();
        if (c == 0 || mail.getPosition() == before) {
            break;
        }
        name.push_back(static_cast<char>(c));
    }
    m_name = name.c_str();
}
