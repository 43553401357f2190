#include "Base/Base/Source/StartOptionsLoader.h"

#include <memory>

#include "Base/Hw/Posix/PcCommandLine.h"
#include "Base/ZEBGeneral/Source/ZEBFileFactory.h"

namespace {
// Closes the file however reading ends.
struct CloseOnExit {
    ZEBFile& file;
    ~CloseOnExit() { file.close(); }
};
} // namespace

std::string StartOptionsLoader::load() const {
    return load(pcCommandLine());
}

std::string StartOptionsLoader::load(const std::string& commandLine) const {
    std::string text;
    text.reserve(commandLine.size());
    for (const char c : commandLine) {
        // A wide command line keeps only each character's low byte.
        text.push_back(static_cast<char>(static_cast<unsigned char>(c) & 0xFF));
    }
    const auto found = m_properties.find("FileName");
    if (found == m_properties.end() || found->second.empty()) {
        return text;
    }
    ZEBFileFactory factory;
    std::shared_ptr<ZEBFile> file =
        factory.createFile(ZEBFileInfo(FT_DISK, DP_MAIN, ZEBString(found->second.c_str()), FF_ST, false));
    if (!file || !file->open(FM_READ_BINARY)) {
        return text;
    }
    std::string contents;
    {
        CloseOnExit closer{*file};
        unsigned char byte = 0;
        while (file->readBlock(&byte, 1, 1) == 1) {
            contents.push_back(static_cast<char>(byte));
        }
    }
    if (!contents.empty()) {
        text.push_back(' ');
        text += contents;
    }
    text.push_back(' ');
    return text;
}
