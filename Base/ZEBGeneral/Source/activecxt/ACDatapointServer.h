#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Base/ZEBGeneral/Source/datapoint/DbDatapointServer.h"
#include "Base/ZEBGeneral/Source/datapoint/EventDatapointServerProxy.h"
#include "Base/ZEBGeneral/Source/datapoint/MultiDatapointServer.h"

namespace zeb::activecxt {

// Where a context publishes its texts (its status, the last uncaught exception).
class IContextStatusPoints {
public:
    virtual ~IContextStatusPoints() = default;
    // The text datapoint of that name; kept for the life of the context.
    virtual zeb::datapoint::StringDatapoint* statusDatapoint(const ZEBString& name) = 0;
};

// The datapoint server of a context: the process-wide server behind a proxy whose datapoints
// tell their changes as events in the context's thread, then (in a context with a mail
// service) a database datapoint server whose change notices arrive as mails to the owner
// process through that mail service. A text datapoint that no listed server provides (the
// node has no log datapoint server yet) is held by the context's server itself, so the
// context's status is readable all the same.
class ACDatapointServer : public zeb::datapoint::MultiDatapointServer, public IContextStatusPoints {
public:
    // Without an event service the process-wide server is listed directly. The database is
    // the process's installed one unless pDataBase names another; with neither, or without
    // mail service, no database server is listed.
    ACDatapointServer(zeb::datapoint::IDatapointServer* pProcessServer,
                      zeb::events::IEventService* pEventService,
                      zeb::mail::IMailService* pMailService = nullptr,
                      const ProcessIdent& owner = ProcessIdent(), const IZEBDataBase* pDataBase = nullptr);
    ~ACDatapointServer() override;

    zeb::datapoint::StringDatapoint* statusDatapoint(const ZEBString& name) override;

    // Null in a context without mail service.
    zeb::datapoint::DbDatapointServer* dbServer() const { return m_spDbServer.get(); }

private:
    // Declared first: the event proxy goes before the database server.
    std::unique_ptr<zeb::datapoint::DbDatapointServer> m_spDbServer;
    std::unique_ptr<zeb::datapoint::EventDatapointServerProxy> m_spEventProxy;
    std::mutex m_lock;
    std::map<std::string, std::unique_ptr<zeb::datapoint::StringDatapoint>> m_ownPoints;
};

} // namespace zeb::activecxt
