#pragma once

#include <cstdint>
#include <vector>

#include "Base/ZEBBasic/Include/ZEBList.h"
#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBGeneral/Source/ZEBFileInfo.h"

class ZEBText;

// The requests of the node's CAN file-transfer client, as its proxy carries them out. Every
// request answers 0 on success; "ask read-only" answers 4 (read-only) or 5 (read-write).
class ICanFtpClient {
public:
    virtual ~ICanFtpClient() = default;
    virtual std::int32_t listDirectory(const ZEBFileInfo& directory, std::int32_t module,
                                       ZEBList<ZEBString>& lines, std::uint8_t option1,
                                       std::uint8_t option2) = 0;
    virtual std::int32_t listDirectoryToFile(const ZEBFileInfo& directory, std::int32_t module, ZEBText& file,
                                             std::uint8_t option1, std::uint8_t option2) = 0;
    virtual std::int32_t putFileVia(const ZEBFileInfo& source, std::int32_t executingNode,
                                    const ZEBFileInfo& destination, std::int32_t targetModule) = 0;
    virtual std::int32_t getFileVia(const ZEBFileInfo& source, std::int32_t sourceModule,
                                    const ZEBFileInfo& destination, std::int32_t executingNode) = 0;
    virtual std::int32_t makeDirectory(const ZEBFileInfo& directory, std::int32_t module) = 0;
    virtual std::int32_t removeDirectory(const ZEBFileInfo& directory, std::int32_t module) = 0;
    virtual std::int32_t deleteFile(const ZEBFileInfo& file, std::int32_t module) = 0;
    virtual std::int32_t setReadOnly(const ZEBFileInfo& file, std::int32_t module, bool readOnly) = 0;
    virtual std::int32_t isReadOnly(const ZEBFileInfo& file, std::int32_t module) = 0;
    virtual std::int32_t renameFile(const ZEBFileInfo& from, std::int32_t module, const ZEBFileInfo& to) = 0;
    virtual std::int32_t copyFile(const ZEBFileInfo& source, std::int32_t sourceModule,
                                  const ZEBFileInfo& destination, std::int32_t destinationModule) = 0;
};

// Until the CAN file-transfer client runs on the node, requests are served here: those
// that stay on the own module through the disk layer, all others answer kNotAvailable.
class LocalCanFtpClient : public ICanFtpClient {
public:
    std::int32_t listDirectory(const ZEBFileInfo& directory, std::int32_t module, ZEBList<ZEBString>& lines,
                               std::uint8_t option1, std::uint8_t option2) override;
    std::int32_t listDirectoryToFile(const ZEBFileInfo& directory, std::int32_t module, ZEBText& file,
                                     std::uint8_t option1, std::uint8_t option2) override;
    std::int32_t putFileVia(const ZEBFileInfo& source, std::int32_t executingNode,
                            const ZEBFileInfo& destination, std::int32_t targetModule) override;
    std::int32_t getFileVia(const ZEBFileInfo& source, std::int32_t sourceModule,
                            const ZEBFileInfo& destination, std::int32_t executingNode) override;
    std::int32_t makeDirectory(const ZEBFileInfo& directory, std::int32_t module) override;
    std::int32_t removeDirectory(const ZEBFileInfo& directory, std::int32_t module) override;
    std::int32_t deleteFile(const ZEBFileInfo& file, std::int32_t module) override;
    std::int32_t setReadOnly(const ZEBFileInfo& file, std::int32_t module, bool readOnly) override;
    std::int32_t isReadOnly(const ZEBFileInfo& file, std::int32_t module) override;
    std::int32_t renameFile(const ZEBFileInfo& from, std::int32_t module, const ZEBFileInfo& to) override;
    std::int32_t copyFile(const ZEBFileInfo& source, std::int32_t sourceModule,
                          const ZEBFileInfo& destination, std::int32_t destinationModule) override;
};

// The front through which the console and the logs reach the CAN file-transfer client
// proxy: each operation hands its arguments on and returns the proxy's status.
class CanFtpAccess {
public:
    static constexpr std::int32_t kSuccess = 0;
    static constexpr std::int32_t kReadOnly = 4;
    static constexpr std::int32_t kReadWrite = 5;
    // The request needs a module that this node cannot reach yet.
    static constexpr std::int32_t kNotAvailable = -100;
    static constexpr std::int32_t kFailed = 1;

    CanFtpAccess();

    // Installs the proxy (none: the local one). The proxy must outlive its installation.
    static void installClient(ICanFtpClient* client);

    std::int32_t listDirectory(const ZEBFileInfo& directory, std::int32_t module, ZEBList<ZEBString>& lines,
                               std::uint8_t option1, std::uint8_t option2);
    std::int32_t listDirectoryToFile(const ZEBFileInfo& directory, std::int32_t module, ZEBText& file,
                                     std::uint8_t option1, std::uint8_t option2);
    std::int32_t putFileVia(const ZEBFileInfo& source, std::int32_t executingNode,
                            const ZEBFileInfo& destination, std::int32_t targetModule);
    std::int32_t putFile(const ZEBFileInfo& source, const ZEBFileInfo& destination,
                         std::int32_t targetModule);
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

private:
    ICanFtpClient& client();
};
