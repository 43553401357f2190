#pragma once

#include <atomic>

#include "Base/ZEBBasic/Source/DefaultModuleInfo.h"

namespace zeb {

// The process-wide holder of the node's module information. Until the node start-up installs
// one, a DefaultModuleInfo answers.
class GlobalModuleInfo {
public:
    // Created on first use under the singleton lock and never destroyed.
    static GlobalModuleInfo& instance();

    // The installed module information, or the default one.
    IModuleInfo& moduleInfo();
    // Installs the node's module information; a second one is refused (assertion, false) and
    // the first stays in force.
    bool install(IModuleInfo* info);
    // Removes `info` when it is the installed one (an owner that ends before the program).
    void uninstall(IModuleInfo* info);
    bool isInstalled() const { return m_installed.load() != nullptr; }

    GlobalModuleInfo(const GlobalModuleInfo&) = delete;
    GlobalModuleInfo& operator=(const GlobalModuleInfo&) = delete;

private:
    GlobalModuleInfo() = default;

    std::atomic<IModuleInfo*> m_installed{nullptr};
    DefaultModuleInfo m_default;
};

} // namespace zeb
