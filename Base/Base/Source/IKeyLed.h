#pragma once

#include <cstdint>

class IKeyMap;

// The node's key/LED layer: one driver kind per node, chosen at start-up from the panel
// type. The drivers come with the panel layer; until then the layer keeps the chosen kind
// and the key map, and no LED command reaches a panel.
using KeyLedType = std::int32_t;

// 0..3; any other value throws std::out_of_range "wrong KeyLedType" with the value and the
// broken limit, which ends a start-up step.
void setKeyLedType(KeyLedType type);
KeyLedType keyLedType();
// Makes sure the driver of the configured kind exists (not before the panel layer).
void ensureKeyLedDriver();
bool isKeyLedDriverAvailable();
// Hands the key map to the drivers; the layer does not own it.
void setKeyLedKeyMap(IKeyMap* keyMap);
IKeyMap* keyLedKeyMap();
// Test support: kind 0, no key map.
void resetKeyLedForTest();
