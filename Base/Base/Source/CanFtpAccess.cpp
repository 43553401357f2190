#include "Base/Base/Source/CanFtpAccess.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <utility>

#include "Base/Base/Source/ModuleInfo.h"
#include "Base/ZEBBasic/Source/ZEBText.h"
#include "Base/ZEBGeneral/Source/IDisk.h"
#include "Base/ZEBGeneral/Source/ZEBFileFactory.h"
#include "Base/ZEBGeneral/Source/file/FileCopy.h"
#include "Base/ZEBGeneral/Source/file/FileIdentity.h"
#include "Base/ZEBGeneral/Source/thread/SingletonMutexLocking.h"

namespace {

std::atomic<ICanFtpClientProxy*> g_installed{nullptr};
std::atomic<LocalCanFtpClientProxy*> g_own{nullptr};

LocalCanFtpClientProxy& ownProxy() {
    LocalCanFtpClientProxy* proxy = g_own.load(std::memory_order_acquire);
    if (proxy == nullptr) {
        // The singleton lock, or its stand-in while the start-up has not installed it.
        zeb::thread::SingletonMutexLocking::Guard lock;
        proxy = g_own.load(std::memory_order_relaxed);
        if (proxy == nullptr) {
            proxy = new LocalCanFtpClientProxy();
            g_own.store(proxy, std::memory_order_release);
        }
    }
    return *proxy;
}

bool isOwn(std::int32_t module) {
    return module == ownHwUnitNo();
}

std::int32_t status(bool ok) {
    return ok ? CanFtpAccess::kSuccess : CanFtpAccess::kFailed;
}

bool diskAvailable(const ZEBFileInfo& info) {
    return IDisk().isDiskAvailable(info);
}

// A copy on the own node: both disks must be there; a file copied onto itself is left alone.
std::int32_t copyLocal(const ZEBFileInfo& source, const ZEBFileInfo& destination) {
    if (!diskAvailable(source) || !diskAvailable(destination)) {
        return CanFtpAccess::kDiskNotAvailable;
    }
    if (isSameFile(source, destination)) {
        return CanFtpAccess::kSuccess;
    }
    ZEBFileFactory factory;
    std::shared_ptr<ZEBFile> from = factory.createFile(source);
    std::shared_ptr<ZEBFile> to = factory.createFile(destination);
    if (!from || !to || !copyFile(*to, *from)) {
        return CanFtpAccess::kCopyFailed;
    }
    return CanFtpAccess::kSuccess;
}

// The folder's own "." and ".." entries are no part of a listing.
bool isDotEntry(const ZEBString& line) {
    const char* text = line.text();
    const char* end = std::strchr(text, '\t');
    const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - text) : std::strlen(text);
    return (length == 1 && text[0] == '.') || (length == 2 && text[0] == '.' && text[1] == '.');
}

} // namespace

std::int32_t LocalCanFtpClientProxy::list(const ZEBFileInfo& directory, ZEBList<ZEBString>& lines,
                                          std::uint8_t withDate, std::uint8_t withTime) {
    lines.clear();
    if (!diskAvailable(directory)) {
        return CanFtpAccess::kDiskNotAvailable;
    }
    // An empty folder or a pattern that matches nothing is an empty listing, not a failure.
    ZEBList<ZEBString> names;
    IDisk().listNames(directory, names, withDate != 0, withTime != 0, true);
    for (auto* node = names.head(); node != nullptr; node = node->next) {
        if (!isDotEntry(node->value)) {
            lines.pushBack(node->value);
        }
    }
    return CanFtpAccess::kSuccess;
}

std::int32_t LocalCanFtpClientProxy::listDirectory(const ZEBFileInfo& directory, std::int32_t module,
                                                   ZEBList<ZEBString>& lines, std::uint8_t option1,
                                                   std::uint8_t option2) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!isOwn(module)) {
        lines.clear();
        return CanFtpAccess::kNotAvailable;
    }
    return list(directory, lines, option1, option2);
}

std::int32_t LocalCanFtpClientProxy::listDirectoryToFile(const ZEBFileInfo& directory, std::int32_t module,
                                                         ZEBText& file, std::uint8_t option1,
                                                         std::uint8_t option2) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!isOwn(module)) {
        return CanFtpAccess::kNotAvailable;
    }
    ZEBList<ZEBString> lines;
    const std::int32_t result = list(directory, lines, option1, option2);
    for (auto* node = lines.head(); node != nullptr; node = node->next) {
        if (!file.writeLine(node->value, true)) {
            return CanFtpAccess::kCopyFailed;
        }
    }
    return result;
}

std::int32_t LocalCanFtpClientProxy::putFile(const ZEBFileInfo& source, std::int32_t executingNode,
                                             const ZEBFileInfo& destination, std::int32_t targetModule) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!isOwn(executingNode) || !isOwn(targetModule)) {
        return CanFtpAccess::kNotAvailable;
    }
    return copyLocal(source, destination);
}

std::int32_t LocalCanFtpClientProxy::getFile(const ZEBFileInfo& source, std::int32_t sourceModule,
                                             const ZEBFileInfo& destination, std::int32_t executingNode) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!isOwn(sourceModule) || !isOwn(executingNode)) {
        return CanFtpAccess::kNotAvailable;
    }
    return copyLocal(source, destination);
}

std::int32_t LocalCanFtpClientProxy::loadSave(std::int32_t, std::int32_t, const LoadSaveMail::Requester&,
                                              std::int32_t, const ZEBFileInfo&) {
    // The hand-shakes run between the file-transfer client and a database process.
    return CanFtpAccess::kNotAvailable;
}

std::int32_t LocalCanFtpClientProxy::makeDirectory(const ZEBFileInfo& directory, std::int32_t module) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return isOwn(module) ? status(IDisk().createDirectory(directory, false)) : CanFtpAccess::kNotAvailable;
}

std::int32_t LocalCanFtpClientProxy::removeDirectory(const ZEBFileInfo& directory, std::int32_t module) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return isOwn(module) ? status(IDisk().removeDirectory(directory, false, false))
                         : CanFtpAccess::kNotAvailable;
}

std::int32_t LocalCanFtpClientProxy::deleteFile(const ZEBFileInfo& file, std::int32_t module) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return isOwn(module) ? status(IDisk().remove(file)) : CanFtpAccess::kNotAvailable;
}

std::int32_t LocalCanFtpClientProxy::setReadOnly(const ZEBFileInfo& file, std::int32_t module,
                                                 bool readOnly) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return isOwn(module) ? status(IDisk().setReadOnly(file, readOnly)) : CanFtpAccess::kNotAvailable;
}

std::int32_t LocalCanFtpClientProxy::isReadOnly(const ZEBFileInfo& file, std::int32_t module) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!isOwn(module)) {
        return CanFtpAccess::kNotAvailable;
    }
    IDisk disk;
    if (!disk.exists(file)) {
        return CanFtpAccess::kFailed;
    }
    return disk.isReadOnly(file) ? CanFtpAccess::kReadOnly : CanFtpAccess::kReadWrite;
}

std::int32_t LocalCanFtpClientProxy::renameFile(const ZEBFileInfo& from, std::int32_t module,
                                                const ZEBFileInfo& to) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return isOwn(module) ? status(IDisk().rename(from, to)) : CanFtpAccess::kNotAvailable;
}

std::int32_t LocalCanFtpClientProxy::copyFile(const ZEBFileInfo& source, std::int32_t sourceModule,
                                              const ZEBFileInfo& destination,
                                              std::int32_t destinationModule) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!isOwn(sourceModule) || !isOwn(destinationModule)) {
        return CanFtpAccess::kNotAvailable;
    }
    return copyLocal(source, destination);
}

std::int32_t LocalCanFtpClientProxy::broadcastFile(const ZEBFileInfo& source, const ZEBFileInfo& destination,
                                                   HwModuleList modules) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The own node gets its copy; any other module of the list makes the whole request
    // unavailable, after the own copy was made.
    std::int32_t result = CanFtpAccess::kSuccess;
    bool unreachable = false;
    bool copied = false;
    for (const std::int32_t module : modules) {
        if (!isOwn(module)) {
            unreachable = true;
            continue;
        }
        if (copied) {
            continue;
        }
        copied = true;
        result = copyLocal(source, destination);
    }
    return unreachable ? CanFtpAccess::kNotAvailable : result;
}

CanFtpAccess::CanFtpAccess() {
    proxy();
}

ICanFtpClientProxy& CanFtpAccess::proxy() {
    ICanFtpClientProxy* installed = g_installed.load(std::memory_order_acquire);
    if (installed != nullptr) {
        return *installed;
    }
    return ownProxy();
}

void CanFtpAccess::installProxy(ICanFtpClientProxy* proxy) {
    g_installed.store(proxy, std::memory_order_release);
}

std::int32_t CanFtpAccess::listDirectory(const ZEBFileInfo& directory, std::int32_t module,
                                         ZEBList<ZEBString>& lines, std::uint8_t option1,
                                         std::uint8_t option2) {
    return proxy().listDirectory(directory, module, lines, option1, option2);
}

std::int32_t CanFtpAccess::listDirectoryToFile(const ZEBFileInfo& directory, std::int32_t module,
                                               ZEBText& file, std::uint8_t option1, std::uint8_t option2) {
    return proxy().listDirectoryToFile(directory, module, file, option1, option2);
}

std::int32_t CanFtpAccess::putFileVia(const ZEBFileInfo& source, std::int32_t executingNode,
                                      const ZEBFileInfo& destination, std::int32_t targetModule) {
    return proxy().putFile(source, executingNode, destination, targetModule);
}

std::int32_t CanFtpAccess::putFile(const ZEBFileInfo& source, const ZEBFileInfo& destination,
                                   std::int32_t targetModule) {
    return proxy().putFile(source, ownHwUnitNo(), destination, targetModule);
}

std::int32_t CanFtpAccess::getFile(const ZEBFileInfo& source, std::int32_t sourceModule,
                                   const ZEBFileInfo& destination) {
    return proxy().getFile(source, sourceModule, destination, ownHwUnitNo());
}

std::int32_t CanFtpAccess::getFileVia(const ZEBFileInfo& source, std::int32_t sourceModule,
                                      const ZEBFileInfo& destination, std::int32_t executingNode) {
    return proxy().getFile(source, sourceModule, destination, executingNode);
}

std::int32_t CanFtpAccess::makeDirectory(const ZEBFileInfo& directory, std::int32_t module) {
    return proxy().makeDirectory(directory, module);
}

std::int32_t CanFtpAccess::removeDirectory(const ZEBFileInfo& directory, std::int32_t module) {
    return proxy().removeDirectory(directory, module);
}

std::int32_t CanFtpAccess::deleteFile(const ZEBFileInfo& file, std::int32_t module) {
    return proxy().deleteFile(file, module);
}

std::int32_t CanFtpAccess::setReadOnly(const ZEBFileInfo& file, std::int32_t module, bool readOnly) {
    return proxy().setReadOnly(file, module, readOnly);
}

std::int32_t CanFtpAccess::isReadOnly(const ZEBFileInfo& file, std::int32_t module) {
    return proxy().isReadOnly(file, module);
}

std::int32_t CanFtpAccess::renameFile(const ZEBFileInfo& from, std::int32_t module, const ZEBFileInfo& to) {
    return proxy().renameFile(from, module, to);
}

std::int32_t CanFtpAccess::copyFile(const ZEBFileInfo& source, std::int32_t sourceModule,
                                    const ZEBFileInfo& destination, std::int32_t destinationModule) {
    return proxy().copyFile(source, sourceModule, destination, destinationModule);
}

std::int32_t CanFtpAccess::broadcastFile(const ZEBFileInfo& source, const ZEBFileInfo& destination,
                                         HwModuleList modules) {
    return proxy().broadcastFile(source, destination, std::move(modules));
}
