#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/ProcessIdent.h"

class ZEBMail;

// The one way to report an operator-relevant event. Reports made before the node has started
// are queued and routed, in their order, when reporting starts. Callable from any thread.
void reportEvent(std::int32_t eventId, const ProcessIdent& destination);
void reportEventState(std::int32_t eventId, bool active, const ProcessIdent& destination);
// Kinds 0..3 are kept, any other becomes -1.
void reportEventStateKind(std::int32_t eventId, bool active, std::int32_t kind,
                          const ProcessIdent& destination);
void reportEventKind(std::int32_t eventId, std::int32_t kind, const ProcessIdent& destination);
// The kind is sent as given.
void reportEventRawKind(std::int32_t eventId, std::int32_t kind, const ProcessIdent& destination);

// Ignored for the default destination and for nodes above 3; a second registration of the
// same receiver is an assertion and is not added.
void addReportReceiver(const ProcessIdent& receiver);
void removeReportReceiver(const ProcessIdent& receiver);
void clearReportReceivers();
// Starts routing (once): takes the present displays and routes every queued report with the
// default destination.
void startReporting(const ProcessIdent& handler);
bool isReportingStarted();

// The default destination: process -3 of the own node.
ProcessIdent defaultReportDestination();

// Where the report mails go (the mail server when none is set); tests catch them here.
using ReportMailSender = void (*)(const ProcessIdent& receiver, ZEBMail& mail);
void setReportMailSender(ReportMailSender sender);
// Test support: back to collecting, nothing queued, no receivers.
void resetReportingForTest();
