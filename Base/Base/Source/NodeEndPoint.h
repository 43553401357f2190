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
// Test support: drops the kept resolver so that the next use makes a new one. Only for a
// test that holds no reference to the old one.
void resetAddressResolverForTest();

// The comparator's result for (the resolver's address of m's unit, a), and its negation for
// the other argument order.
int compareModuleAddressToAddress(const zeb::kvtnet::service::ModuleAddress& m,
                                  const zeb::kvtnet::service::EndPointIp4& a);
int compareAddressToModuleAddress(const zeb::kvtnet::service::EndPointIp4& a,
                                  const zeb::kvtnet::service::ModuleAddress& m);
// Enters both callbacks (and the comparisons of two end points and of two module
// addresses) into the global address comparator, once per program; later calls do
// nothing, so no comparison running on another thread sees the table change. Done at
// program start, before the start-up runs, by every program that includes this header.
void registerModuleAddressComparisons();
int nodeEndPointRegistrationAnchor();
inline const int kNodeEndPointRegistrationAnchor = nodeEndPointRegistrationAnchor();

// The own node's end point from a freshly made resolver; false and the end point unchanged
// when the own unit has no entry or its address is no IPv4 end point.
bool ownEndPoint(zeb::kvtnet::service::EndPointIp4& endPoint);
// 0.0.0.0 with the own node's port; port 19000 when the own end point is unknown.
zeb::kvtnet::service::EndPointIp4 ownListenEndPoint();
