#pragma once

#include <cstdint>
#include <memory>

#include "Base/ZEBGeneral/Source/kvtnet/service/EndPointIp4.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/IAddressResolver.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/ModuleAddress.h"

// The node's own share of the network's address arrangement.

// The address-resolver factory: with the simulation flag (always set on a PC) a resolver
// over "kvtaddress.txt" and the "-port" start option; without it the target resolver for
// the own module at 127.0.0.1:19000.
std::shared_ptr<zeb::kvtnet::service::IAddressResolver> createAddressResolver(bool simulated);

// The program's resolver, made on first use under the singleton lock and kept.
zeb::kvtnet::service::IAddressResolver& addressResolver();

// The comparator's result for (the resolver's address of m's unit, a), and its negation for
// the other argument order.
int compareModuleAddressToAddress(const zeb::kvtnet::service::ModuleAddress& m,
                                  const zeb::kvtnet::service::EndPointIp4& a);
int compareAddressToModuleAddress(const zeb::kvtnet::service::EndPointIp4& a,
                                  const zeb::kvtnet::service::ModuleAddress& m);
// Enters both callbacks into the global address comparator; called at program start,
// before the start-up runs (once is enough, repeating does no harm).
void registerModuleAddressComparisons();

// The own node's end point from a freshly made resolver; false and the end point unchanged
// when the own unit has no entry or its address is no IPv4 end point.
bool ownEndPoint(zeb::kvtnet::service::EndPointIp4& endPoint);
// 0.0.0.0 with the own node's port; port 19000 when the own end point is unknown.
zeb::kvtnet::service::EndPointIp4 ownListenEndPoint();
