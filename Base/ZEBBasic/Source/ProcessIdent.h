#pragma once

#include <cstdint>

#include <boost/serialization/split_member.hpp>

namespace zeb::serialization {
class IOutputArchive;
class IInputArchive;
} // namespace zeb::serialization

// The address of a framework process: the node that runs it (hardware unit), the instance and
// the process id. A plain value copied freely; mails carry a sender and a receiver.
class ProcessIdent {
public:
    static constexpr std::int32_t kNoProcess = -2;

    // Own node, instance 0, no process.
    ProcessIdent();
    // On the own node, instance 0.
    explicit ProcessIdent(std::int32_t processId);
    ProcessIdent(std::int32_t processId, std::int32_t instance);
    ProcessIdent(std::int32_t processId, std::int32_t instance, std::int32_t hardwareUnit);

    std::int32_t hardwareUnit() const { return m_hardwareUnit; }
    std::int32_t instance() const { return m_instance; }
    std::int32_t processId() const { return m_processId; }

    bool operator==(const ProcessIdent& other) const {
        return m_hardwareUnit == other.m_hardwareUnit && m_instance == other.m_instance &&
               m_processId == other.m_processId;
    }
    bool operator!=(const ProcessIdent& other) const { return !(*this == other); }
    // By process id, then instance, then hardware unit (the key order of the process
    // registry and the process map).
    bool operator<(const ProcessIdent& other) const;

    void save(zeb::serialization::IOutputArchive& archive, unsigned int version) const;
    void load(zeb::serialization::IInputArchive& archive, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    // Mail-body form: process id, instance, hardware unit as three 32-bit values.
    template <class Body> void writeTo(Body& body) const {
        body.writeInt32(m_processId);
        body.writeInt32(m_instance);
        body.writeInt32(m_hardwareUnit);
    }
    template <class Body> void readFrom(Body& body) {
        m_processId = body.readInt32();
        m_instance = body.readInt32();
        m_hardwareUnit = body.readInt32();
    }

private:
    std::int32_t m_hardwareUnit;
    std::int32_t m_instance = 0;
    std::int32_t m_processId = kNoProcess;
};
