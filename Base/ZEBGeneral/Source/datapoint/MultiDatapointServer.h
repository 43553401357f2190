#pragma once

#include <mutex>
#include <vector>

#include "Base/ZEBGeneral/Source/datapoint/IDatapointServer.h"

namespace zeb::datapoint {

// A datapoint server over an ordered list of other servers (not owned). A datapoint request
// goes to the first listed server that supports the configuration; none ->
// NotSupportedConfigException. Calls into the listed servers are made under the list's
// lock, so a server is never used after removeServer returned.
class MultiDatapointServer : public IDatapointServer {
public:
    MultiDatapointServer() = default;
    MultiDatapointServer(const MultiDatapointServer&) = delete;
    MultiDatapointServer& operator=(const MultiDatapointServer&) = delete;
    ~MultiDatapointServer() override = default;

    // The process-wide server: created empty on first use under the singleton lock and
    // never destroyed.
    static MultiDatapointServer& instance();

    // Appends a server that is not yet listed; a second add changes nothing. Null throws
    // AssertNotNullFailure.
    void addServer(IDatapointServer* server);
    // Takes the server out, keeping the order of the rest; an unlisted server changes nothing.
    void removeServer(IDatapointServer* server);
    void add(IDatapointServer* server) { addServer(server); }
    void remove(IDatapointServer* server) { removeServer(server); }

    std::vector<IDatapointServer*> getServers() const;

    bool supportsGroup(const GroupConfig& config) const override;
    bool supports(const DatapointConfig& config) const override;

    LongDatapoint* getLong(const DatapointConfig& config) override;
    FloatDatapoint* getFloat(const DatapointConfig& config) override;
    BoolDatapoint* getBool(const DatapointConfig& config) override;
    StringDatapoint* getString(const DatapointConfig& config) override;
    StringUCDatapoint* getStringUC(const DatapointConfig& config) override;
    WordDatapoint* getWord(const DatapointConfig& config) override;
    DWordDatapoint* getDWord(const DatapointConfig& config) override;
    DoubleDatapoint* getDouble(const DatapointConfig& config) override;

    LongVectorDatapoint* getLongVector(const VectorDatapointConfig& config) override;
    FloatVectorDatapoint* getFloatVector(const VectorDatapointConfig& config) override;
    BoolVectorDatapoint* getBoolVector(const VectorDatapointConfig& config) override;
    WordVectorDatapoint* getWordVector(const VectorDatapointConfig& config) override;
    DWordVectorDatapoint* getDWordVector(const VectorDatapointConfig& config) override;
    DoubleVectorDatapoint* getDoubleVector(const VectorDatapointConfig& config) override;

    // Asks every supporting server, last to first, and gives the group of the first in list
    // order that gave one; none -> NotSupportedConfigException.
    IGroup* getGroup(const GroupConfig& config) override;

private:
    template <class R, class C> R* forward(const C& config, R* (IDatapointServer::*operation)(const C&));

    mutable std::recursive_mutex m_lock;
    std::vector<IDatapointServer*> m_servers;
};

} // namespace zeb::datapoint
