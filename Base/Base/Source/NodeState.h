#pragma once

#include <cstdint>

// The start-up states of the nodes as their heartbeats tell them, and their liveness. A node
// never hears its own heartbeat (the bus does not echo a sender's frames), so the own unit
// answers from the own start-up state and always counts as alive.
namespace nodestate {

// The heartbeat byte of a start-up state: 127 for state 0, "A".."J" for 1..10, 5 for 11.
std::uint8_t heartbeatByte(std::int32_t state);
// Records a heartbeat of a unit (also a liveness report).
void report(std::int32_t hwUnit, std::uint8_t stateByte);
// The last heartbeat byte of the unit; 0 when none came. The own unit: its own state's byte.
std::uint8_t stateOf(std::int32_t hwUnit);
// Whether the unit's heartbeat shows the start-up state or a later one. A node passes some
// states within one heartbeat period, so a wait for one exact state letter could miss it.
bool hasReached(std::int32_t hwUnit, std::int32_t state);
// The liveness query of the system configuration (low 16 bits the unit, high the instance).
bool isAliveKey(std::uint32_t moduleKey);
// Installs isAliveKey as the system configuration's liveness query.
void install();
// Test support: forgets every received state.
void resetForTest();

} // namespace nodestate
