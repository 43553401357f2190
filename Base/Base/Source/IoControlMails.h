#pragma once

#include <cstdint>

#include "Base/ZEBGeneral/Source/Message.h"

// Changes the I/O cycle's settings: 1 cycle interval, 2 phase percentages, 3 central-modules-
// alive flag, 4 output enable. Body (18 bytes): command, value, firstValue, secondValue,
// aliveFlag, outputEnable.
class IoFsmControlMail : public Message {
public:
    static constexpr std::int32_t kMessageId = -143;
    enum Command : std::int32_t {
        CYCLE_INTERVAL = 1,
        PHASE_PERCENTAGES = 2,
        ALIVE_FLAG = 3,
        OUTPUT_ENABLE = 4
    };

    IoFsmControlMail() : Message(kMessageId) {}
    void pack(ZEBMail& mail) override;
    void unpack(ZEBMail& mail) override;

    void setAliveFlagCommand(bool alive);
    void setOutputEnableCommand(bool enable);
    // Each reports an assertion when the command is not its own and answers all the same.
    std::int32_t cycleInterval() const;
    void phasePercentages(std::int32_t& first, std::int32_t& second) const;
    bool aliveFlagValue() const;

    std::int32_t command = 0;
    std::int32_t value = 0;
    std::int32_t firstValue = 0;
    std::int32_t secondValue = 0;
    bool aliveFlag = false;
    bool outputEnable = false;
};

// The address of one module message on a CAN net: net, function code, broadcast, unit.
struct CanModuleAddress {
    std::uint16_t net = 0;
    std::uint16_t cfc = 0;
    bool broadcast = false;
    std::int32_t module = -1;
};

// Asks the I/O process to connect or disconnect one module message's CAN identifier.
// Body (8 bytes): connect, cfc (low byte), broadcast, module (32 bits), net (low byte).
class CanConnectMessage : public Message {
public:
    static constexpr std::int32_t kMessageId = -111;

    CanConnectMessage() : Message(kMessageId) {}
    void pack(ZEBMail& mail) override;
    void unpack(ZEBMail& mail) override;

    void setConnectRequest(bool connect, const CanModuleAddress& address);

    bool connect = false;
    CanModuleAddress address;
};
