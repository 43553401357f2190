#include "Base/ZEBGeneral/Source/ICan.h"

#include <atomic>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"
#include "Base/ZEBGeneral/Source/Can.h"

namespace {
// Written once per net at start-up; nets are never destroyed.
std::atomic<Can*> g_nets[2] = {nullptr, nullptr};

const std::uint32_t g_defaultConfiguration = ICan::kDefaultConfiguration;
} // namespace

namespace ICan {

Can* net(std::uint16_t number) {
    return number < 2 ? g_nets[number].load() : nullptr;
}

void init(bool createNet0, bool createNet1, const char* consoleTitle, const std::uint32_t* configuration0,
          const std::uint32_t* configuration1) {
    if (configuration0 == nullptr) {
        configuration0 = &g_defaultConfiguration;
    }
    if (configuration1 == nullptr) {
        configuration1 = &g_defaultConfiguration;
    }
    zeb::IModuleInfo& info = zeb::GlobalModuleInfo::instance().moduleInfo();
    if (createNet0) {
        if (g_nets[0].load() != nullptr) {
            ZEB_ASSERT_FORMAT("Use reInit instead");
            return;
        }
        Can* can = new Can(0, info.mainName(), consoleTitle != nullptr ? consoleTitle : info.boomName(),
                           configuration0, false, 0);
        g_nets[0] = can;
        can->setIdRange(1, 0, 383);
        can->setIdRange(2, 384, 895);
        can->setIdRange(3, 896, 1023);
        can->setIdRange(4, 1024, 2047);
    }
    if (createNet1) {
        if (g_nets[1].load() != nullptr) {
            ZEB_ASSERT_FORMAT("Use reInit instead");
            return;
        }
        Can* can = new Can(1, info.ownBoomFolderName(), "", configuration1, false, 0);
        g_nets[1] = can;
        can->setIdRange(1, 0, 383);
        can->setIdRange(2, 384, 1407);
        can->setIdRange(3, 1408, 2047);
    }
}

void sendMail(const CanMailRecord& mail, bool loopBack) {
    if (Can* can = net(mail.identity.net)) {
        can->send(mail, loopBack);
    }
}

void registerReceiver(OSH_Mailbox mailbox, const CanIdentity& identity) {
    if (Can* can = net(identity.net)) {
        can->registerReceiver(mailbox, identity);
    }
}

void unregisterReceiver(const CanIdentity& identity) {
    if (Can* can = net(identity.net)) {
        can->unregisterReceiver(identity);
    }
}

void registerForAllModules(OSH_Mailbox mailbox, std::uint16_t number, std::uint16_t functionCode) {
    if (Can* can = net(number)) {
        can->registerForAllModules(mailbox, functionCode);
    }
}

void setLogging(bool on, std::uint16_t number) {
    if (Can* can = net(number)) {
        can->setLogging(on);
    }
}

void clearLogFilter(std::uint16_t number) {
    if (Can* can = net(number)) {
        can->clearLogFilter();
    }
}

void addLogFilter(std::uint32_t identifier, std::uint16_t number) {
    if (Can* can = net(number)) {
        can->addLogFilter(identifier);
    }
}

void setSendFilter(std::uint16_t number, std::uint32_t value, std::uint32_t mask) {
    if (Can* can = net(number)) {
        can->setSendFilter(value, mask);
    }
}

void clearSendFilter(std::uint16_t number) {
    if (Can* can = net(number)) {
        can->clearSendFilter();
    }
}

bool isExtendedNet(std::uint16_t number) {
    Can* can = net(number);
    return can != nullptr && can->isExtended();
}

void setSendingSuppressed(bool on) {
    Can::setCanSendingSuppressed(on);
}

void setFileLog(bool on) {
    Can::setCanFileLog(on);
}

std::int32_t nodeIdOfModule(std::uint16_t number, std::int32_t module) {
    return zeb::GlobalModuleInfo::instance().moduleInfo().lookupValue(number, module);
}

} // namespace ICan
