#include "Base/ZEBGeneral/Source/Exception/DefaultExceptionHandler.h"

#include <atomic>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBGeneral/Source/CrashMarker.h"
#include "Base/ZEBGeneral/Source/Exception/DeadThreadEvent.h"
#include "Base/ZEBGeneral/Source/Exception/DeadThreadMail.h"
#include "Base/ZEBGeneral/Source/Exception/DisableOutputMail.h"
#include "Base/ZEBGeneral/Source/Exception/GlobalSafetyActuationConfigurationProvider.h"
#include "Base/ZEBGeneral/Source/Exception/ThreadInfo.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/ZEBProcess.h"
#include "Base/ZEBGeneral/Source/event/IEventDispatcher.h"
#include "Base/ZEBGeneral/Source/event/detail/SystemEventRegistryProxy.h"

namespace zeb::exception {

namespace {
constexpr std::int32_t kDisableOutputTimeoutMs = 500;
std::atomic<RunStateSetter> s_runStateSetter{nullptr};
} // namespace

void setRunStateSetter(RunStateSetter setter) {
    s_runStateSetter.store(setter);
}

void DefaultExceptionHandler::deadThread(const ThreadInfo& threadInfo) {
    writeCrashMarker();

    ProcessIdent safetyProcess;
    if (GlobalSafetyActuationConfigurationProvider::instance().getSafetyProcess(safetyProcess)) {
        ZEBMail mail;
        DisableOutputMail disable;
        // A full mailbox is reported by the mail server; the report goes on.
        MailServer::instance()->sendMailTimeout(safetyProcess, disable.toMail(mail), kDisableOutputTimeoutMs);
    }

    // Each step is tried on its own: a registry that is not built yet must not keep the
    // run state and the mails from going out.
    try {
        zeb::events::EventPtr spEvent(new DeadThreadEvent(threadInfo));
        zeb::events::detail::SystemEventRegistryProxy::instance().getOwnDispatcher()->dispatch(spEvent);
    } catch (const std::exception& e) {
        ZEB_ASSERT_FORMAT("DeadThreadEvent: %s", e.what());
    } catch (...) {
        ZEB_ASSERT_FAILED();
    }

    // Before the broadcast, which may wait for full mailboxes: the heartbeat has to show the
    // dead thread whatever the subscribers do.
    if (RunStateSetter setter = s_runStateSetter.load()) {
        setter(kDeadThreadRunState);
    }

    const ProcessIdent& ident = threadInfo.ident();
    DeadThreadMail mail(ident.hardwareUnit(), ident.instance(), ident.processId(), threadInfo.name());
    publishMail(ident, mail, kDeadThreadMailRetryRounds);
}

void DefaultExceptionHandler::reportThread(const ThreadInfo& threadInfo) {
    ZEB_ASSERT_FORMAT("Name: %s", threadInfo.name().text());
    ZEB_ASSERT_FORMAT("PID: %s", threadInfo.identText().text());
}

void DefaultExceptionHandler::handleException(const ThreadInfo& threadInfo, const std::exception& exception) {
    try {
        deadThread(threadInfo);
    } catch (...) {
    }
    try {
        ZEB_ASSERT_FORMAT("StdE: %s ", exception.what());
        reportThread(threadInfo);
    } catch (...) {
    }
}

void DefaultExceptionHandler::handleUnknownException(const ThreadInfo& threadInfo) {
    try {
        deadThread(threadInfo);
    } catch (...) {
    }
    try {
        ZEB_ASSERT_FORMAT("Unknown exception: ");
        reportThread(threadInfo);
    } catch (...) {
    }
}

} // namespace zeb::exception
