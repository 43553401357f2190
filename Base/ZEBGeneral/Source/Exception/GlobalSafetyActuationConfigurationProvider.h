#pragma once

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
    // Throws IllegalStateException "Already created" when one exists already.
    void setConfiguration(const SafetyActuationConfiguration& configuration);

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

    // Test support: forgets the configuration and the safety process.
    void resetForTest();

private:
    GlobalSafetyActuationConfigurationProvider() = default;
    SafetyActuationConfiguration* m_configuration = nullptr;
    ProcessIdent m_safetyProcess{-2, 0, -1};
};

} // namespace zeb::exception
