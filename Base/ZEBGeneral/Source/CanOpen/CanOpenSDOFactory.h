#pragma once

#include <atomic>

#include "Base/ZEBGeneral/Source/CanOpen/CanOpenClientDictionary.h"
#include "Base/ZEBGeneral/Source/CanOpen/ISDOMutexProvider.h"

namespace zeb::can_open {

// The node's SDO parts: the client dictionary, the lock provider and, once the CANopen layer
// is built, the server task and client process. Until then the start-up's requests for the
// server and client are recorded and answered as not available; nothing runs on the bus.
class CanOpenSDOFactory {
public:
    static constexpr int kServerChannels = 6;

    // Created on first use under the singleton lock; never destroyed.
    static CanOpenSDOFactory& instance();

    CanOpenClientDictionary& clientDictionary() { return m_clientDictionary; }

    // Once: a second provider throws IllegalStateException "The SDO Mutex Provider is already
    // defined" and the first stays.
    void installMutexProvider(ISDOMutexProvider& provider);
    // The installed provider; none before the installation.
    ISDOMutexProvider* mutexProvider() const { return m_provider.load(); }

    // Each asked for once by the start-up; later calls change nothing.
    void createServerTask(int channel);
    void createClientProcess();
    bool isServerTaskRequested() const { return m_serverRequested.load(); }
    bool isClientProcessRequested() const { return m_clientRequested.load(); }
    // Whether SDO transfers can run: not before the CANopen layer is built.
    bool isAvailable() const { return false; }

    // Test support: forgets the provider, the entries and the requests.
    void resetForTest();

private:
    CanOpenSDOFactory() = default;

    CanOpenClientDictionary m_clientDictionary;
    std::atomic<ISDOMutexProvider*> m_provider{nullptr};
    std::atomic<bool> m_serverRequested{false};
    std::atomic<bool> m_clientRequested{false};
};

} // namespace zeb::can_open
