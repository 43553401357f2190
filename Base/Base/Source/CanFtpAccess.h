#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "Base/ZEBBasic/Include/ZEBList.h"
#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBGeneral/Source/LoadSaveMail.h"
#include "Base/ZEBGeneral/Source/ZEBFileInfo.h"

class ZEBText;

// Hardware units a file goes to, in order (the event registry's list of modules).
using HwModuleList = std::vector<std::int32_t>;

// The node's CAN file-transfer client proxy: every request of a local caller for a file on
// any module. Each request blocks until its transfer ends and answers 0 on success, other
// codes as the client gives them; "ask read-only" answers 4 (read-only) or 5 (read-write).
// Requests from several threads run one after the other.
class ICanFtpClientProxy {
public:
    // The load/save hand-shakes with a database process that the client carries out.
    static constexpr std::int32_t kLoadSaveLoad = 3;
    static constexpr std::int32_t kLoadSaveSave = 4;
    static constexpr std::int32_t kLoadSaveOnly = 5;

    virtual ~ICanFtpClientProxy() = default;

    // The listing of a directory on a module, one text per entry (the list is emptied first).
    virtual std::int32_t listDirectory(const ZEBFileInfo& directory, std::int32_t module,
                                       ZEBList<ZEBString>& lines, std::uint8_t option1,
                                       std::uint8_t option2) = 0;
    // The same listing written line by line into an open local file.
    virtual std::int32_t listDirectoryToFile(const ZEBFileInfo& directory, std::int32_t module, ZEBText& file,
                                             std::uint8_t option1, std::uint8_t option2) = 0;
    // A file of the executing node's disks copied to a file on the target module.
    virtual std::int32_t putFile(const ZEBFileInfo& source, std::int32_t executingNode,
                                 const ZEBFileInfo& destination, std::int32_t targetModule) = 0;
    // A file of the source module fetched into a file of the executing node.
    virtual std::int32_t getFile(const ZEBFileInfo& source, std::int32_t sourceModule,
                                 const ZEBFileInfo& destination, std::int32_t executingNode) = 0;
    // A load/save hand-shake (kLoadSaveLoad, kLoadSaveSave or kLoadSaveOnly) with the process
    // the descriptor names, for the target node, with the requesting button or file-box id
    // and, for the first two, the file chosen (empty when none).
    virtual std::int32_t loadSave(std::int32_t request, std::int32_t targetNode,
                                  const LoadSaveMail::Requester& descriptor, std::int32_t requestId,
                                  const ZEBFileInfo& file) = 0;
    virtual std::int32_t makeDirectory(const ZEBFileInfo& directory, std::int32_t module) = 0;
    virtual std::int32_t removeDirectory(const ZEBFileInfo& directory, std::int32_t module) = 0;
    virtual std::int32_t deleteFile(const ZEBFileInfo& file, std::int32_t module) = 0;
    virtual std::int32_t setReadOnly(const ZEBFileInfo& file, std::int32_t module, bool readOnly) = 0;
    virtual std::int32_t isReadOnly(const ZEBFileInfo& file, std::int32_t module) = 0;
    // Carried out by the module that holds the file.
    virtual std::int32_t renameFile(const ZEBFileInfo& from, std::int32_t module, const ZEBFileInfo& to) = 0;
    // Carried out by the source module.
    virtual std::int32_t copyFile(const ZEBFileInfo& source, std::int32_t sourceModule,
                                  const ZEBFileInfo& destination, std::int32_t destinationModule) = 0;
    // One file of the own node copied to the same destination on every module of the list.
    virtual std::int32_t broadcastFile(const ZEBFileInfo& source, const ZEBFileInfo& destination,
                                       HwModuleList modules) = 0;
};

// The node's proxy until the CAN file transfer runs: requests that stay on the own module
// are carried out through the disk layer with the client's result codes; a request that
// needs any other module, and every load/save hand-shake, answers
// CanFtpAccess::kNotAvailable.
class LocalCanFtpClientProxy : public ICanFtpClientProxy {
public:
    std::int32_t listDirectory(const ZEBFileInfo& directory, std::int32_t module, ZEBList<ZEBString>& lines,
                               std::uint8_t option1, std::uint8_t option2) override;
    std::int32_t listDirectoryToFile(const ZEBFileInfo& directory, std::int32_t module, ZEBText& file,
                                     std::uint8_t option1, std::uint8_t option2) override;
    std::int32_t putFile(const ZEBFileInfo& source, std::int32_t executingNode,
                         const ZEBFileInfo& destination, std::int32_t targetModule) override;
    std::int32_t getFile(const ZEBFileInfo& source, std::int32_t sourceModule, const ZEBFileInfo& destination,
                         std::int32_t executingNode) override;
    std::int32_t loadSave(std::int32_t request, std::int32_t targetNode,
                          const LoadSaveMail::Requester& descriptor, std::int32_t requestId,
                          const ZEBFileInfo& file) override;
    std::int32_t makeDirectory(const ZEBFileInfo& directory, std::int32_t module) override;
    std::int32_t removeDirectory(const ZEBFileInfo& directory, std::int32_t module) override;
    std::int32_t deleteFile(const ZEBFileInfo& file, std::int32_t module) override;
    std::int32_t setReadOnly(const ZEBFileInfo& file, std::int32_t module, bool readOnly) override;
    std::int32_t isReadOnly(const ZEBFileInfo& file, std::int32_t module) override;
    std::int32_t renameFile(const ZEBFileInfo& from, std::int32_t module, const ZEBFileInfo& to) override;
    std::int32_t copyFile(const ZEBFileInfo& source, std::int32_t sourceModule,
                          const ZEBFileInfo& destination, std::int32_t destinationModule) override;
    std::int32_t broadcastFile(const ZEBFileInfo& source, const ZEBFileInfo& destination,
                               HwModuleList modules) override;

private:
    // The listing options: with the date, with the time.
    std::int32_t list(const ZEBFileInfo& directory, ZEBList<ZEBString>& lines, std::uint8_t withDate,
                      std::uint8_t withTime);

    // One request at a time, as the client serves them.
    std::mutex m_mutex;
};

// The front through which the console, the logs and the application reach the node's CAN
// file-transfer client proxy: constructing one makes sure the proxy exists; each operation
// hands its arguments on unchanged and returns the proxy's status.
class CanFtpAccess {
public:
    // The client's result codes.
    static constexpr std::int32_t kSuccess = 0;
    static constexpr std::int32_t kFailed = 1;
    static constexpr std::int32_t kCopyFailed = 2;
    static constexpr std::int32_t kDiskNotAvailable = 3;
    static constexpr std::int32_t kReadOnly = 4;
    static constexpr std::int32_t kReadWrite = 5;
    // The request needs a module that this node cannot reach yet.
    static constexpr std::int32_t kNotAvailable = -100;

    CanFtpAccess();

    // The node's proxy, made on first use under the singleton lock and kept while the node runs.
    static ICanFtpClientProxy& proxy();
    // Puts another proxy in place of the node's own (none: back to it). The proxy must
    // outlive its installation.
    static void installProxy(ICanFtpClientProxy* proxy);

    std::int32_t listDirectory(const ZEBFileInfo& directory, std::int32_t module, ZEBList<ZEBString>& lines,
                               std::uint8_t option1, std::uint8_t option2);
    std::int32_t listDirectoryToFile(const ZEBFileInfo& directory, std::int32_t module, ZEBText& file,
                                     std::uint8_t option1, std::uint8_t option2);
    std::int32_t putFileVia(const ZEBFileInfo& source, std::int32_t executingNode,
                            const ZEBFileInfo& destination, std::int32_t targetModule);
    // From the own node.
    std::int32_t putFile(const ZEBFileInfo& source, const ZEBFileInfo& destination,
                         std::int32_t targetModule);
    // Into the own node.
    std::int32_t getFile(const ZEBFileInfo& source, std::int32_t sourceModule,
                         const ZEBFileInfo& destination);
    std::int32_t getFileVia(const ZEBFileInfo& source, std::int32_t sourceModule,
                            const ZEBFileInfo& destination, std::int32_t executingNode);
    std::int32_t makeDirectory(const ZEBFileInfo& directory, std::int32_t module);
    std::int32_t removeDirectory(const ZEBFileInfo& directory, std::int32_t module);
    std::int32_t deleteFile(const ZEBFileInfo& file, std::int32_t module);
    std::int32_t setReadOnly(const ZEBFileInfo& file, std::int32_t module, bool readOnly);
    std::int32_t isReadOnly(const ZEBFileInfo& file, std::int32_t module);
    std::int32_t renameFile(const ZEBFileInfo& from, std::int32_t module, const ZEBFileInfo& to);
    std::int32_t copyFile(const ZEBFileInfo& source, std::int32_t sourceModule,
                          const ZEBFileInfo& destination, std::int32_t destinationModule);
    std::int32_t broadcastFile(const ZEBFileInfo& source, const ZEBFileInfo& destination,
                               HwModuleList modules);
};
