#include "Base/Base/Source/EventReport.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "Base/Base/Source/BaseMails.h"
#include "Base/Base/Source/EventMap.h"
#include "Base/Base/Source/ModuleInfo.h"
#include "Base/Base/Source/SystemConfiguration.h"
#include "Base/ZEBBasic/Include/ZEBList.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"

namespace {

struct Report {
    std::int32_t eventId;
    bool active;
    std::int32_t kind;
};

// The report functions run on many threads: the queue, the start and the receivers are
// guarded by one lock; the mails are sent after it is released.
struct ReportState {
    std::mutex mutex;
    std::unique_ptr<std::deque<Report>> queue;
    std::optional<ProcessIdent> handler;
    std::vector<std::int32_t> displays;
    std::vector<ProcessIdent> receivers;
};

ReportState& state() {
    static ReportState s;
    return s;
}

std::atomic<ReportMailSender> g_sender{nullptr};

constexpr std::int32_t kEventLogProcess = -13;
constexpr std::int32_t kGuiProcess = -4;
constexpr std::int32_t kZevAlarmProcess = -47;

std::int32_t mappedKind(std::int32_t kind) {
    return kind >= 0 && kind <= 3 ? kind : -1;
}

bool sameIdent(const ProcessIdent& a, const ProcessIdent& b) {
    return a == b;
}

void send(const ProcessIdent& receiver, const Report& report) {
    ZEBMail mail;
    mail.setMsgId(ReportMail::kMessageId);
    mail.writeInt32(report.eventId);
    mail.writeUInt8(report.active ? 1 : 0);
    mail.writeInt32(report.kind);
    mail.setReceiver(receiver.processId(), receiver.instance(), receiver.hardwareUnit());
    if (ReportMailSender sender = g_sender.load()) {
        sender(receiver, mail);
    } else if (MailServer* server = MailServer::instance()) {
        server->trySendMail(receiver, mail);
    }
}

// The destinations of one report, in sending order.
std::vector<ProcessIdent> routeOf(const Report& report, const ProcessIdent& destination,
                                  const std::vector<ProcessIdent>& receivers,
                                  const std::vector<std::int32_t>& displays, const ProcessIdent& handler) {
    zeb::eventreport::EventMapItem item;
    zeb::eventreport::EventMap::instance().lookup(report.eventId, item);
    std::vector<ProcessIdent> out = receivers;
    if (item.logMode == 1 || !item.notLogged) {
        out.emplace_back(kEventLogProcess, 0, 0);
    }
    if ((item.dialog != 0 && item.dialogId != 0) || item.shown) {
        if (sameIdent(destination, defaultReportDestination()) || destination.hardwareUnit() > 2) {
            for (std::int32_t display : displays) {
                out.emplace_back(kGuiProcess, 0, display);
            }
            if (SystemConfiguration::instance().isCciPresent()) {
                out.emplace_back(kZevAlarmProcess, 0, 0);
            }
        } else {
            out.push_back(destination);
        }
    }
    if (handler.processId() != -2 && item.toHandler) {
        out.push_back(handler);
    }
    return out;
}

void dispatch(const Report& report, const ProcessIdent& destination) {
    std::vector<ProcessIdent> receivers;
    std::vector<std::int32_t> displays;
    ProcessIdent handler;
    {
        ReportState& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.handler) {
            if (!s.queue) {
                s.queue = std::make_unique<std::deque<Report>>();
            }
            s.queue->push_back(report);
            return;
        }
        receivers = s.receivers;
        displays = s.displays;
        handler = *s.handler;
    }
    for (const ProcessIdent& to : routeOf(report, destination, receivers, displays, handler)) {
        send(to, report);
    }
}

} // namespace

ProcessIdent defaultReportDestination() {
    // A ProcessIdent names its node by node number (a display's is 0 to 3, not its unit).
    return ProcessIdent(-3);
}

void reportEvent(std::int32_t eventId, const ProcessIdent& destination) {
    dispatch({eventId, true, -1}, destination);
}
void reportEventState(std::int32_t eventId, bool active, const ProcessIdent& destination) {
    dispatch({eventId, active, -1}, destination);
}
void reportEventStateKind(std::int32_t eventId, bool active, std::int32_t kind,
                          const ProcessIdent& destination) {
    dispatch({eventId, active, mappedKind(kind)}, destination);
}
void reportEventKind(std::int32_t eventId, std::int32_t kind, const ProcessIdent& destination) {
    dispatch({eventId, true, mappedKind(kind)}, destination);
}
void reportEventRawKind(std::int32_t eventId, std::int32_t kind, const ProcessIdent& destination) {
    dispatch({eventId, true, kind}, destination);
}

void addReportReceiver(const ProcessIdent& receiver) {
    if (sameIdent(receiver, defaultReportDestination()) || receiver.hardwareUnit() > 3) {
        return;
    }
    ReportState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (const ProcessIdent& r : s.receivers) {
        if (sameIdent(r, receiver)) {
            ZEB_ASSERT_FAILED();
            return;
        }
    }
    s.receivers.push_back(receiver);
}

void removeReportReceiver(const ProcessIdent& receiver) {
    if (sameIdent(receiver, defaultReportDestination()) || receiver.hardwareUnit() > 3) {
        return;
    }
    ReportState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto it = s.receivers.begin(); it != s.receivers.end(); ++it) {
        if (sameIdent(*it, receiver)) {
            s.receivers.erase(it);
            return;
        }
    }
}

void clearReportReceivers() {
    ReportState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.receivers.clear();
}

void startReporting(const ProcessIdent& handler) {
    ReportState& s = state();
    std::unique_ptr<std::deque<Report>> queued;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.handler) {
            return;
        }
        ZEBList<std::int32_t> displays;
        SystemConfiguration::instance().collectPresentDisplays(displays);
        s.displays.clear();
        for (std::int32_t d : displays) {
            s.displays.push_back(d);
        }
        queued = std::move(s.queue);
        // Reports made from here on are routed at once; the queued ones go first below, so
        // a report made meanwhile by another thread may overtake them.
        s.handler = handler;
    }
    if (queued) {
        for (const Report& report : *queued) {
            dispatch(report, defaultReportDestination());
        }
    }
}

bool isReportingStarted() {
    ReportState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.handler.has_value();
}

void setReportMailSender(ReportMailSender sender) {
    g_sender.store(sender);
}

void resetReportingForTest() {
    ReportState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.queue.reset();
    s.handler.reset();
    s.displays.clear();
    s.receivers.clear();
}
