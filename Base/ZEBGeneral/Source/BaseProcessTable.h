#pragma once

#include <cstdint>
#include <span>

// One row of the framework's own process ids: which kind of node runs the process,
// its printable name and the role it plays (-1: none).
struct BaseProcessRow {
    const char* name;
    std::int32_t processId;
    std::int32_t nodeKind;
    std::int32_t role;
};

// The framework's process ids in registration order (node kinds 0, 1 and 6 carry the
// name endings "_A", "_D" and "_C").
std::span<const BaseProcessRow> baseProcessTable();

// Adds every row of the table to the process map; called once by the node start-up
// before the application's process ids and before any process thread runs.
void registerBaseProcessIds();
