#pragma once

#include <cstdint>

class DataBaseTable;

// The framework's own items (the base table) and the node-local item tables. The rows are
// data in BaseDataBaseItems.cpp; their ids are in DataBaseItemIds.h.

// Adds the base items to the table (the process-wide one when none is given).
void createBaseDataBaseItems(DataBaseTable* table = nullptr);

// Adds the local items of the node kind: one table for the display and application kinds,
// one for module kind 6. Each table's rows are made once per process; they take storage
// place 0 instead of their kind's (1 or 6) when localItemsOnApplication is set at that time.
void createLocalDataBaseItems(std::int32_t nodeKind, DataBaseTable* table = nullptr);

// Process-wide, false at start: read when a local item table is made.
extern bool localItemsOnApplication;

// Defines one node-local item and adds it to the process-wide table.
bool addLocalDataBaseItem(std::int32_t itemId, std::int32_t type, std::int32_t numberOfItems, double minimum,
                          double defaultValue, double maximum, const char* name);
