#include "Base/Base/Source/CanFtpAccess.h"

#include <atomic>
#include <cstring>
#include <memory>

#include "Base/Base/Source/ModuleInfo.h"
#include "Base/ZEBBasic/Source/ZEBText.h"
#include "Base/ZEBGeneral/Source/IDisk.h"
#include "Base/ZEBGeneral/Source/ZEBFileFactory.h"
#include "Base/ZEBGeneral/Source/file/FileCopy.h"

namespace {

std::atomic<ICanFtpClient*> g_client{nullptr};

LocalCanFtpClient& localClient() {
    static LocalCanFtpClient* client = new LocalCanFtpClient();
    return *client;
}

bool isOwn(std::int32_t module) {
    return module == ownHwUnitNo();
}

std::int32_t status(bool ok) {
    return ok ? CanFtpAccess::kSuccess : CanFtpAccess::kFailed;
}

std::int32_t copyLocal(const ZEBFileInfo& source, const ZEBFileInfo& destination) {
    ZEBFileFactory factory;
    std::shared_ptr<ZEBFile> from = factory.createFile(source);
    std::shared_ptr<ZEBFile> to = factory.createFile(destination);
    if (!from || !to) {
        return CanFtpAccess::kFailed;
    }
    return status(copyFile(*to, *from));
}

// The folder's own "." and ".." entries are no part of a listing.
bool isDotEntry(const ZEBString& line) {
    const char* text = line.text();
    const char* end = std::strchr(text, '\t');
    const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - text) : std::strlen(text);
    return (length == 1 && text[0] == '.') || (length == 2 && text[0] == '.' && text[1] == '.');
}

} // namespace

std::int32_t LocalCanFtpClient::listDirectory(const ZEBFileInfo& directory, std::int32_t module,
                                              ZEBList<ZEBString>& lines, std::uint8_t, std::uint8_t) {
    if (!isOwn(module)) {
        return CanFtpAccess::kNotAvailable;
    }
    ZEBList<ZEBString> names;
    const bool ok = IDisk().listNames(directory, names, true, true, true);
    lines.clear();
    for (auto* node = names.head(); node != nullptr; node = node->next) {
        if (!isDotEntry(node->value)) {
            lines.pushBack(node->value);
        }
    }
    return status(ok);
}

std::int32_t LocalCanFtpClient::listDirectoryToFile(const ZEBFileInfo& directory, std::int32_t module,
                                                    ZEBText& file, std::uint8_t, std::uint8_t) {
    if (!isOwn(module)) {
        return CanFtpAccess::kNotAvailable;
    }
    ZEBList<ZEBString> lines;
    const std::int32_t result = listDirectory(directory, module, lines, 1, 1);
    for (auto* node = lines.head(); node != nullptr; node = node->next) {
        file.writeLine(node->value, true);
    }
    return result;
}

std::int32_t LocalCanFtpClient::putFileVia(const ZEBFileInfo& source, std::int32_t executingNode,
                                           const ZEBFileInfo& destination, std::int32_t targetModule) {
    if (!isOwn(executingNode) || !isOwn(targetModule)) {
        return CanFtpAccess::kNotAvailable;
    }
    return copyLocal(source, destination);
}

std::int32_t LocalCanFtpClient::getFileVia(const ZEBFileInfo& source, std::int32_t sourceModule,
                                           const ZEBFileInfo& destination, std::int32_t executingNode) {
    if (!isOwn(sourceModule) || !isOwn(executingNode)) {
        return CanFtpAccess::kNotAvailable;
    }
    return copyLocal(source, destination);
}

std::int32_t LocalCanFtpClient::makeDirectory(const ZEBFileInfo& directory, std::int32_t module) {
    return isOwn(module) ? status(IDisk().createDirectory(directory, false)) : CanFtpAccess::kNotAvailable;
}

std::int32_t LocalCanFtpClient::removeDirectory(const ZEBFileInfo& directory, std::int32_t module) {
    return isOwn(module) ? status(IDisk().removeDirectory(directory, false, false))
                         : CanFtpAccess::kNotAvailable;
}

std::int32_t LocalCanFtpClient::deleteFile(const ZEBFileInfo& file, std::int32_t module) {
    return isOwn(module) ? status(IDisk().remove(file)) : CanFtpAccess::kNotAvailable;
}

std::int32_t LocalCanFtpClient::setReadOnly(const ZEBFileInfo& file, std::int32_t module, bool readOnly) {
    return isOwn(module) ? status(IDisk().setReadOnly(file, readOnly)) : CanFtpAccess::kNotAvailable;
}

std::int32_t LocalCanFtpClient::isReadOnly(const ZEBFileInfo& file, std::int32_t module) {
    if (!isOwn(module)) {
        return CanFtpAccess::kNotAvailable;
    }
    IDisk disk;
    if (!disk.exists(file)) {
        return CanFtpAccess::kFailed;
    }
    return disk.isReadOnly(file) ? CanFtpAccess::kReadOnly : CanFtpAccess::kReadWrite;
}

std::int32_t LocalCanFtpClient::renameFile(const ZEBFileInfo& from, std::int32_t module,
                                           const ZEBFileInfo& to) {
    return isOwn(module) ? status(IDisk().rename(from, to)) : CanFtpAccess::kNotAvailable;
}

std::int32_t LocalCanFtpClient::copyFile(const ZEBFileInfo& source, std::int32_t sourceModule,
                                         const ZEBFileInfo& destination, std::int32_t destinationModule) {
    if (!isOwn(sourceModule) || !isOwn(destinationModule)) {
        return CanFtpAccess::kNotAvailable;
    }
    return copyLocal(source, destination);
}

CanFtpAccess::CanFtpAccess() {
    client();
}

void CanFtpAccess::installClient(ICanFtpClient* client) {
    g_client.store(client);
}

ICanFtpClient& CanFtpAccess::client() {
    ICanFtpClient* installed = g_client.load();
    return installed != nullptr ? *installed : localClient();
}

std::int32_t CanFtpAccess::listDirectory(const ZEBFileInfo& directory, std::int32_t module,
                                         ZEBList<ZEBString>& lines, std::uint8_t option1,
                                         std::uint8_t option2) {
    return client().listDirectory(directory, module, lines, option1, option2);
}

std::int32_t CanFtpAccess::listDirectoryToFile(const ZEBFileInfo& directory, std::int32_t module,
                                               ZEBText& file, std::uint8_t option1, std::uint8_t option2) {
    return client().listDirectoryToFile(directory, module, file, option1, option2);
}

std::int32_t CanFtpAccess::putFileVia(const ZEBFileInfo& source, std::int32_t executingNode,
                                      const ZEBFileInfo& destination, std::int32_t targetModule) {
    return client().putFileVia(source, executingNode, destination, targetModule);
}

std::int32_t CanFtpAccess::putFile(const ZEBFileInfo& source, const ZEBFileInfo& destination,
                                   std::int32_t targetModule) {
    return client().putFileVia(source, ownHwUnitNo(), destination, targetModule);
}

std::int32_t CanFtpAccess::getFile(const ZEBFileInfo& source, std::int32_t sourceModule,
                                   const ZEBFileInfo& destination) {
    return client().getFileVia(source, sourceModule, destination, ownHwUnitNo());
}

std::int32_t CanFtpAccess::getFileVia(const ZEBFileInfo& source, std::int32_t sourceModule,
                                      const ZEBFileInfo& destination, std::int32_t executingNode) {
    return client().getFileVia(source, sourceModule, destination, executingNode);
}

std::int32_t CanFtpAccess::makeDirectory(const ZEBFileInfo& directory, std::int32_t module) {
    return client().makeDirectory(directory, module);
}

std::int32_t CanFtpAccess::removeDirectory(const ZEBFileInfo& directory, std::int32_t module) {
    return client().removeDirectory(directory, module);
}

std::int32_t CanFtpAccess::deleteFile(const ZEBFileInfo& file, std::int32_t module) {
    return client().deleteFile(file, module);
}

std::int32_t CanFtpAccess::setReadOnly(const ZEBFileInfo& file, std::int32_t module, bool readOnly) {
    return client().setReadOnly(file, module, readOnly);
}

std::int32_t CanFtpAccess::isReadOnly(const ZEBFileInfo& file, std::int32_t module) {
    return client().isReadOnly(file, module);
}

std::int32_t CanFtpAccess::renameFile(const ZEBFileInfo& from, std::int32_t module, const ZEBFileInfo& to) {
    return client().renameFile(from, module, to);
}

std::int32_t CanFtpAccess::copyFile(const ZEBFileInfo& source, std::int32_t sourceModule,
                                    const ZEBFileInfo& destination, std::int32_t destinationModule) {
    return client().copyFile(source, sourceModule, destination, destinationModule);
}
