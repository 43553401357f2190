#include <cstring>
#include <ctime>
#include <string>

#include "Base/Base/Source/EventReport.h"
#include "Base/Base/Source/assertlog/AssertLogSaveMail.h"
#include "Base/Base/Source/ModuleInfo.h"
#include "Base/Base/Source/console/BaseConsoleCommander.h"
#include "Base/Base/Source/console/ConsoleOutput.h"
#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/DeveloperLog.h"
#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBBasic/Source/memory/CrashDump.h"
#include "Base/ZEBGeneral/Source/Can/CanLogDumpEvent.h"
#include "Base/ZEBGeneral/Source/ICan.h"
#include "Base/ZEBGeneral/Source/IDisk.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/ProcessMap.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/ZEBRamFile.h"
#include "Base/ZEBGeneral/Source/event/IEventDispatcher.h"
#include "Base/ZEBGeneral/Source/event/detail/SystemEventRegistryProxy.h"

namespace {

constexpr std::int32_t EV_LOG_C_CAN = -99966;
constexpr std::int32_t EV_LOG_L_CAN = -99965;
// The assertion source of the console's test reports.
constexpr const char* kSource = "BaseConsoleCommander.cpp";
constexpr int kCrashTextSize = 2000;
// The base process kind of the assert log.
constexpr std::int32_t kAssertLogRole = -1012;

// Reports are made on behalf of process -3 of the own module, so that the event report
// routes them as the node's own (to the displays) on every node, not only on node 0.
ProcessIdent reporter() {
    return defaultReportDestination();
}

std::string localTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

} // namespace

bool BaseConsoleCommander::runLogCommand(std::int32_t code) {
    switch (code) {
    case 0:
    case 1:
    case 2:
    case 3: {
        const std::uint16_t net = code < 2 ? 0 : 1;
        const bool on = code == 0 || code == 2;
        ICan::setLogging(on, net);
        reportEventState(net == 0 ? EV_LOG_C_CAN : EV_LOG_L_CAN, on, reporter());
        return true;
    }
    case 4:
        IDisk::setTransferFlag(false);
        ICan::setFileLog(true);
        return true;
    case 5:
        ICan::setFileLog(false);
        return true;
    case 10:
    case 11:
        ICan::clearLogFilter(code == 10 ? 0 : 1);
        return true;
    case 12:
    case 13:
        ICan::addLogFilter(static_cast<std::uint32_t>(numericArgument(1)), code == 12 ? 0 : 1);
        return true;
    case 17:
        reportEvent(numericArgument(1), reporter());
        return true;
    case 19:
        ICan::setSendingSuppressed(false);
        return true;
    case 20:
        ICan::setSendingSuppressed(true);
        return true;
    case 29: {
        const auto mask = static_cast<std::uint32_t>(numericArgument(3));
        ICan::setSendFilter(static_cast<std::uint16_t>(numericArgument(1)),
                            static_cast<std::uint32_t>(numericArgument(2)) & mask, mask);
        return true;
    }
    case 30:
        ICan::clearSendFilter(static_cast<std::uint16_t>(numericArgument(1)));
        return true;
    case 34:
        AssertHandler::instance().assertFailed(kSource, __LINE__);
        return true;
    case 35:
        AssertHandler::instance().assertFailedValue(kSource, __LINE__, numericArgument(1));
        return true;
    case 36:
        AssertHandler::instance().assertFailedFormat(kSource, __LINE__, "%s", textArgument(1));
        return true;
    case 37:
        AssertHandler::instance().timeTag(kSource, __LINE__);
        return true;
    case 38:
        AssertHandler::instance().timeTagFormat(kSource, __LINE__, "%s", textArgument(1));
        return true;
    case 69:
        saveAssertLog();
        return true;
    case 70:
        getCrash();
        return true;
    case 71:
        dumpCrash();
        return true;
    case 72:
        zeb::memory::GlobalCrashDumpProvider::instance().crashDump().clear();
        return true;
    case 80:
        writeDeveloperLog(ZEBString(textArgument(2)), numericArgument(1));
        return true;
    case 85:
        dumpCanLog();
        return true;
    case 90: {
        ConsolePath path;
        path.module = -1;
        if (!parseConsolePath(textArgument(1), path) || !pathAllowed(path)) {
            return true;
        }
        oshWriteMarkerFile(path.disk, path.path.text());
        return true;
    }
    case 91:
    case 92:
        return true;
    default:
        return false;
    }
}

void BaseConsoleCommander::getCrash() {
    char buffer[kCrashTextSize + 1] = {};
    zeb::memory::GlobalCrashDumpProvider::instance().crashDump().read(buffer, kCrashTextSize);
    buffer[kCrashTextSize] = '\0';
    {
        ZEBRamFile file("printBuffer.Pri");
        if (file.open(2)) {
            file.writeText(buffer, false);
            file.close();
        }
    }
    printRamFile("printBuffer.Pri");
}

void BaseConsoleCommander::dumpCrash() {
    std::string text = "This is a test dump\nTime: ";
    text += localTimeText();
    text += "\nRow 1: xxxxxxxxxxxxxxxx\n";
    text += "Row 2: xxxxxxxxxxxxxxxx\n";
    text += "Row 3: xxxxxxxxxxxxxxxx\n";
    text += "Row 4: xxxxxxxxxxxxxxxx\n";
    text += "End of test dump\n";
    zeb::memory::GlobalCrashDumpProvider::instance().crashDump().write(text.c_str(),
                                                                       static_cast<int>(text.size()));
}

void BaseConsoleCommander::saveAssertLog() {
    // Processes are addressed by node number, which on a display differs from its unit.
    const ProcessIdent assertLog(ProcessMap::instance()->processIdOf(kAssertLogRole, ownModuleKind()), 0,
                                 ownModuleInstance());
    MailServer* server = MailServer::instance();
    if (server == nullptr || !server->isRegistered(assertLog)) {
        // No assert log runs on this node: nobody would write the file.
        consolePrint("Assert log not available");
        return;
    }
    zeb::assertlog::AssertLogSaveMail save;
    save.setFile(ZEBFileInfo(FT_RAM, DP_NONE, ZEBString("Assert.log"), FF_ST, true));
    ZEBMail mail;
    save.toMail(mail);
    mail.setReceiver(assertLog.processId(), assertLog.instance(), assertLog.hardwareUnit());
    // The log writes the file in its own time; the console does not wait for it.
    server->sendMail(assertLog, mail);
}

void BaseConsoleCommander::dumpCanLog() {
    // Whoever keeps the CAN log writes it out when the request reaches it; the console only
    // publishes the request. Before the node's event registry exists nobody could take it.
    bool published = false;
    try {
        zeb::events::IEventDispatcher* publisher =
            zeb::events::detail::SystemEventRegistryProxy::instance().getOwnDispatcher();
        if (publisher != nullptr) {
            publisher->dispatch(zeb::events::EventPtr(new zeb::can::CanLogDumpEvent()));
            published = true;
        }
    } catch (...) {
        published = false;
    }
    if (!published) {
        consolePrint("CAN log dump not available");
    }
}
