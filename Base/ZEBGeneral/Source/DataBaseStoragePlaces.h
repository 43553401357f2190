#pragma once

#include <cstdint>
#include <vector>

// Storage places registered with the node's item-definition table: the items defined with
// one of them are stored only on nodes of that module kind (1 displays, 6 the ZEV). The
// table answers which of its items belong to a registered place.
namespace storageplaces {

// A place registered twice is kept once.
void registerStoragePlace(std::int32_t place);
bool isRegistered(std::int32_t place);
std::vector<std::int32_t> registeredPlaces();
// The ids of the items of the process-wide item table defined with a registered storage
// place, in table order.
std::vector<std::int32_t> recordedItemIds();
// Test support.
void resetForTest();

} // namespace storageplaces
