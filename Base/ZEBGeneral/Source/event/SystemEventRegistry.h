#pragma once

#include <memory>

#include "Base/ZEBGeneral/Source/event/IEventRegistry.h"

namespace zeb::events {

// The process-wide event registry, made by the factory that the node start-up installs.
// Everybody reaches it through SystemEventRegistryProxy, which also takes registrations
// made before it exists.
class SystemEventRegistry {
public:
    // Once; a second call throws IllegalStateException "Already initialized", a null
    // factory AssertNotNullFailure "spFactory".
    static void initialize(const std::shared_ptr<IEventRegistryFactory>& spFactory);
    // Creates the registry on the first call (IllegalStateException "Not initialized"
    // without a factory) and hands it to the proxy.
    static IEventRegistry* instance();

    // Test support: forgets the factory and the registry.
    static void resetForTest();
};

} // namespace zeb::events
