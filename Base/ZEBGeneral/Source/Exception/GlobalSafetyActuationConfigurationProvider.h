#pragma once

#include <atomic>

#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBGeneral/Source/Exception/SafetyActuationConfiguration.h"

namespace zeb::exception {

// Keeps the process-wide safety-actuation configuration that every process and task reads
// once at construction. The node start-up sets it before it creates any process.
class GlobalSafetyActuationConfigurationProvider {
public:
    static GlobalSafetyActuationConfigurationProvider& instance();

    // The configuration; one with both flags false when none was set.
    const SafetyActuationConfiguration& getConfiguration();
    // Meant to run once, before the first task or process is built. A later call reports
    // "Already created" and still replaces the configuration; tasks built before keep the
    // copy they took. (true, false) is refused by the configuration itself: assertion and
    // AssertEqualFailure, and the held configuration stays as it was.
    void create(bool firstFlag, bool secondFlag);
    // The same as create with the flags of the given configuration.
    void setConfiguration(const SafetyActuationConfiguration& configuration) {
        create(configuration.firstFlag(), configuration.secondFlag());
    }

    // The process that switches the machine outputs off when a framework thread dies.
    void setSafetyProcess(const ProcessIdent& ident) { m_safetyProcess = ident; }
    // False while none is set (process id -2).
    bool getSafetyProcess(ProcessIdent& ident) const {
        if (m_safetyProcess.processId() == -2) {
            return false;
        }
        ident = m_safetyProcess;
        return true;
    }

    // Test support: forgets the configuration and the safety process. A configuration
    // handed out before stays valid.
    void resetForTest();

private:
    GlobalSafetyActuationConfigurationProvider() = default;
    std::atomic<SafetyActuationConfiguration*> m_configuration{nullptr};
    ProcessIdent m_safetyProcess{-2, 0, -1};
};

} // namespace zeb::exception
