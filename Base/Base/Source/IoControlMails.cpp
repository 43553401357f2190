#include "Base/Base/Source/IoControlMails.h"

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"

void IoFsmControlMail::pack(ZEBMail& mail) {
    mail.writeInt32(command);
    mail.writeInt32(value);
    mail.writeInt32(firstValue);
    mail.writeInt32(secondValue);
    mail.writeBool(aliveFlag);
    mail.writeBool(outputEnable);
}

void IoFsmControlMail::unpack(ZEBMail& mail) {
    command = mail.readInt32();
    value = mail.readInt32();
    firstValue = mail.readInt32();
    secondValue = mail.readInt32();
    aliveFlag = mail.readUInt8() != 0;
    outputEnable = mail.readUInt8() != 0;
}

void IoFsmControlMail::setAliveFlagCommand(bool alive) {
    command = ALIVE_FLAG;
    aliveFlag = alive;
}

void IoFsmControlMail::setOutputEnableCommand(bool enable) {
    command = OUTPUT_ENABLE;
    outputEnable = enable;
}

std::int32_t IoFsmControlMail::cycleInterval() const {
    if (command != CYCLE_INTERVAL) {
        ZEB_ASSERT_VALUE(command);
    }
    return value;
}

void IoFsmControlMail::phasePercentages(std::int32_t& first, std::int32_t& second) const {
    if (command != PHASE_PERCENTAGES) {
        ZEB_ASSERT_VALUE(command);
    }
    first = firstValue;
    second = secondValue;
}

bool IoFsmControlMail::aliveFlagValue() const {
    if (command != ALIVE_FLAG) {
        ZEB_ASSERT_VALUE(command);
    }
    return aliveFlag;
}

void CanConnectMessage::setConnectRequest(bool connectFlag, const CanModuleAddress& moduleAddress) {
    connect = connectFlag;
    address = moduleAddress;
}

void CanConnectMessage::pack(ZEBMail& mail) {
    mail.writeUInt8(connect ? 1 : 0);
    mail.writeUInt8(static_cast<std::uint8_t>(address.cfc));
    mail.writeUInt8(address.broadcast ? 1 : 0);
    mail.writeInt32(address.module);
    mail.writeUInt8(static_cast<std::uint8_t>(address.net));
}

void CanConnectMessage::unpack(ZEBMail& mail) {
    connect = mail.readUInt8() != 0;
    address.cfc = mail.readUInt8();
    address.broadcast = mail.readUInt8() != 0;
    address.module = mail.readInt32();
    address.net = mail.readUInt8();
}
