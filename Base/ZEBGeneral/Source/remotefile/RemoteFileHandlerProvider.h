#pragma once

#include <atomic>

#include "Base/ZEBBasic/Source/ProcessIdent.h"

// Gives the remote file handler, which gets and sets a file's times on another module over
// the remote-file events. Those events come with the remote-file layer; this form takes the
// start-up's process and answers every request as failed.
class RemoteFileHandlerProvider {
public:
    static RemoteFileHandlerProvider& instance();

    // The handler's process; started once by the start-up when the network is on.
    static void startRemoteFileHandler(const ProcessIdent& process);
    static bool isHandlerStarted();

    // A file's three times on a module: false, no handler serves them yet.
    bool getFileTimes(std::int32_t module, const char* file) const;
    bool setFileTimes(std::int32_t module, const char* file) const;

private:
    RemoteFileHandlerProvider() = default;
};
