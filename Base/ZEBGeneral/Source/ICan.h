#pragma once

#include <cstdint>

#include "Base/Hw/Posix/Mailbox.h"
#include "Base/ZEBGeneral/Source/CanIdentity.h"

class Can;

// The node's CAN nets as plain functions over a table of two nets (0, the main net, and 1).
// An operation on a net that was not created does nothing; a query gives false.
namespace ICan {

// The configuration record used for a net created without one (first byte 3: 125 kbit/s).
inline constexpr std::uint32_t kDefaultConfiguration = 0x03040903u;

// Creates the nets asked for, once each; a second creation asserts "Use reInit instead" and
// the rest of the call is skipped.
void init(bool createNet0, bool createNet1, const char* consoleTitle, const std::uint32_t* configuration0,
          const std::uint32_t* configuration1);
void sendMail(const CanMailRecord& mail, bool loopBack);
void registerReceiver(OSH_Mailbox mailbox, const CanIdentity& identity);
void unregisterReceiver(const CanIdentity& identity);
void registerForAllModules(OSH_Mailbox mailbox, std::uint16_t net, std::uint16_t functionCode);
void setLogging(bool on, std::uint16_t net);
void clearLogFilter(std::uint16_t net);
void addLogFilter(std::uint32_t identifier, std::uint16_t net);
void setSendFilter(std::uint16_t net, std::uint32_t value, std::uint32_t mask);
void clearSendFilter(std::uint16_t net);
bool isExtendedNet(std::uint16_t net);
void setSendingSuppressed(bool on);
void setFileLog(bool on);
std::int32_t nodeIdOfModule(std::uint16_t net, std::int32_t module);

// The driver of a net, or none.
Can* net(std::uint16_t net);

} // namespace ICan
