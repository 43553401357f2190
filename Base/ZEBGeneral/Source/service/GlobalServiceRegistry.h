#pragma once

#include <memory>

#include "Base/ZEBGeneral/Source/service/IServiceRegistry.h"

namespace zeb::service {

// The node's registry client, installed once by the registry's start-up.
class GlobalServiceRegistry {
public:
    // IllegalStateException "Registry client has not been set" before set.
    static IServiceRegistry& instance();
    // IllegalStateException "Registry client has already been set" on a second call (the
    // first client stays).
    static void set(const std::shared_ptr<IServiceRegistry>& spClient);
    // Through the client; the same failure as instance when none is set.
    static void publish(const ServiceStatusEvent& event);
    static bool isSet();

    // Tests that run several cases in one process start each from no client.
    static void resetForTest();
};

} // namespace zeb::service
