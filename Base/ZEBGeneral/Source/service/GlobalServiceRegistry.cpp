#include "Base/ZEBGeneral/Source/service/GlobalServiceRegistry.h"

#include <mutex>

#include "Base/ZEBBasic/Source/BaseException.h"

namespace zeb::service {

namespace {

std::mutex& clientMutex() {
    static std::mutex* s_pMutex = new std::mutex();
    return *s_pMutex;
}

// Never destroyed: services may still publish while the program ends.
std::shared_ptr<IServiceRegistry>& client() {
    static auto* s_pClient = new std::shared_ptr<IServiceRegistry>();
    return *s_pClient;
}

std::shared_ptr<IServiceRegistry> currentClient() {
    std::lock_guard<std::mutex> lock(clientMutex());
    if (!client()) {
        ZEB_THROW(zeb::exception::IllegalStateException, "Registry client has not been set");
    }
    return client();
}

} // namespace

IServiceRegistry& GlobalServiceRegistry::instance() {
    // The client, once set, is never replaced, so the reference stays valid.
    return *currentClient();
}

void GlobalServiceRegistry::set(const std::shared_ptr<IServiceRegistry>& spClient) {
    zeb::assert::assertNotNull(spClient.get(), "spClient", __FILE__, __LINE__);
    std::lock_guard<std::mutex> lock(clientMutex());
    if (client()) {
        ZEB_THROW(zeb::exception::IllegalStateException, "Registry client has already been set");
    }
    client() = spClient;
}

void GlobalServiceRegistry::publish(const ServiceStatusEvent& event) {
    currentClient()->publish(event);
}

bool GlobalServiceRegistry::isSet() {
    std::lock_guard<std::mutex> lock(clientMutex());
    return static_cast<bool>(client());
}

void GlobalServiceRegistry::resetForTest() {
    std::lock_guard<std::mutex> lock(clientMutex());
    client().reset();
}

} // namespace zeb::service
