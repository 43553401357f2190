#include "Base/ZEBBasic/Source/ProcessIdent.h"

#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"
#include "Base/ZEBBasic/Source/serialization/IInputArchive.h"
#include "Base/ZEBBasic/Source/serialization/IOutputArchive.h"

namespace {
std::int32_t ownNode() {
    return zeb::GlobalModuleInfo::instance().moduleInfo().nodeNumber();
}
} // namespace

ProcessIdent::ProcessIdent() : m_hardwareUnit(ownNode()) {}

ProcessIdent::ProcessIdent(std::int32_t processId) : m_hardwareUnit(ownNode()), m_processId(processId) {}

ProcessIdent::ProcessIdent(std::int32_t processId, std::int32_t instance)
    : m_hardwareUnit(ownNode()), m_instance(instance), m_processId(processId) {}

ProcessIdent::ProcessIdent(std::int32_t processId, std::int32_t instance, std::int32_t hardwareUnit)
    : m_hardwareUnit(hardwareUnit), m_instance(instance), m_processId(processId) {}

bool ProcessIdent::operator<(const ProcessIdent& other) const {
    if (m_processId != other.m_processId) {
        return m_processId < other.m_processId;
    }
    if (m_instance != other.m_instance) {
        return m_instance < other.m_instance;
    }
    return m_hardwareUnit < other.m_hardwareUnit;
}

void ProcessIdent::save(zeb::serialization::IOutputArchive& archive, unsigned int) const {
    const int hardwareUnit = m_hardwareUnit;
    const int instance = m_instance;
    const long processId = m_processId;
    archive.save_start(nullptr);
    archive << hardwareUnit;
    archive.save_end(nullptr);
    archive.save_start(nullptr);
    archive << instance;
    archive.save_end(nullptr);
    archive << processId;
}

void ProcessIdent::load(zeb::serialization::IInputArchive& archive, unsigned int) {
    int hardwareUnit = 0;
    int instance = 0;
    long processId = 0;
    archive.load_start(nullptr);
    archive >> hardwareUnit;
    archive.load_end(nullptr);
    archive.load_start(nullptr);
    archive >> instance;
    archive.load_end(nullptr);
    archive >> processId;
    m_hardwareUnit = hardwareUnit;
    m_instance = instance;
    m_processId = static_cast<std::int32_t>(processId);
}
