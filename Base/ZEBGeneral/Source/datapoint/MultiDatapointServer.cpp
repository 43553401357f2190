#include "Base/ZEBGeneral/Source/datapoint/MultiDatapointServer.h"

#include <algorithm>
#include <atomic>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/datapoint/DatapointException.h"

namespace zeb::datapoint {

namespace {
std::atomic<MultiDatapointServer*> s_instance{nullptr};
}

MultiDatapointServer& MultiDatapointServer::instance() {
    return createOnce(s_instance, [] { return new MultiDatapointServer(); });
}

void MultiDatapointServer::addServer(IDatapointServer* server) {
    ZEB_REQUIRE_NOT_NULL(server);
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (std::find(m_servers.begin(), m_servers.end(), server) == m_servers.end()) {
        m_servers.push_back(server);
    }
}

void MultiDatapointServer::removeServer(IDatapointServer* server) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto it = std::find(m_servers.begin(), m_servers.end(), server);
    if (it != m_servers.end()) {
        m_servers.erase(it);
    }
}

std::vector<IDatapointServer*> MultiDatapointServer::getServers() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_servers;
}

bool MultiDatapointServer::supportsGroup(const GroupConfig& config) const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return std::any_of(m_servers.begin(), m_servers.end(),
                       [&config](const IDatapointServer* s) { return s->supportsGroup(config); });
}

bool MultiDatapointServer::supports(const DatapointConfig& config) const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return std::any_of(m_servers.begin(), m_servers.end(),
                       [&config](const IDatapointServer* s) { return s->supports(config); });
}

template <class R, class C>
R* MultiDatapointServer::forward(const C& config, R* (IDatapointServer::*operation)(const C&)) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (IDatapointServer* server : m_servers) {
        if (server->supports(config)) {
            return (server->*operation)(config);
        }
    }
    ZEB_THROW(NotSupportedConfigException, config);
}

LongDatapoint* MultiDatapointServer::getLong(const DatapointConfig& config) {
    return forward(config, &IDatapointServer::getLong);
}
FloatDatapoint* MultiDatapointServer::getFloat(const DatapointConfig& config) {
    return forward(config, &IDatapointServer::getFloat);
}
BoolDatapoint* MultiDatapointServer::getBool(const DatapointConfig& config) {
    return forward(config, &IDatapointServer::getBool);
}
StringDatapoint* MultiDatapointServer::getString(const DatapointConfig& config) {
    return forward(config, &IDatapointServer::getString);
}
StringUCDatapoint* MultiDatapointServer::getStringUC(const DatapointConfig& config) {
    return forward(config, &IDatapointServer::getStringUC);
}
WordDatapoint* MultiDatapointServer::getWord(const DatapointConfig& config) {
    return forward(config, &IDatapointServer::getWord);
}
DWordDatapoint* MultiDatapointServer::getDWord(const DatapointConfig& config) {
    return forward(config, &IDatapointServer::getDWord);
}
DoubleDatapoint* MultiDatapointServer::getDouble(const DatapointConfig& config) {
    return forward(config, &IDatapointServer::getDouble);
}
LongVectorDatapoint* MultiDatapointServer::getLongVector(const VectorDatapointConfig& config) {
    return forward(config, &IDatapointServer::getLongVector);
}
FloatVectorDatapoint* MultiDatapointServer::getFloatVector(const VectorDatapointConfig& config) {
    return forward(config, &IDatapointServer::getFloatVector);
}
BoolVectorDatapoint* MultiDatapointServer::getBoolVector(const VectorDatapointConfig& config) {
    return forward(config, &IDatapointServer::getBoolVector);
}
WordVectorDatapoint* MultiDatapointServer::getWordVector(const VectorDatapointConfig& config) {
    return forward(config, &IDatapointServer::getWordVector);
}
DWordVectorDatapoint* MultiDatapointServer::getDWordVector(const VectorDatapointConfig& config) {
    return forward(config, &IDatapointServer::getDWordVector);
}
DoubleVectorDatapoint* MultiDatapointServer::getDoubleVector(const VectorDatapointConfig& config) {
    return forward(config, &IDatapointServer::getDoubleVector);
}

IGroup* MultiDatapointServer::getGroup(const GroupConfig& config) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    IGroup* group = nullptr;
    for (auto it = m_servers.rbegin(); it != m_servers.rend(); ++it) {
        if ((*it)->supportsGroup(config)) {
            if (IGroup* answer = (*it)->getGroup(config)) {
                group = answer;
            }
        }
    }
    if (group == nullptr) {
        ZEB_THROW(NotSupportedConfigException, config);
    }
    return group;
}

} // namespace zeb::datapoint
