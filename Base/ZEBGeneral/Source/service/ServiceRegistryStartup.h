#pragma once

namespace zeb::service {

// Builds the node's service registry on its own active context "ServiceRegistryContext"
// (the process of base role -1013 on the own node, priority 2, 16384-byte stack, 300
// events), starts the context and installs its client as the GlobalServiceRegistry. Once per
// program, during start-up, whether the network is on or off; a second call fails with
// "Registry client has already been set". The context and the registry live until the
// program ends.
void startServiceRegistry();

} // namespace zeb::service
