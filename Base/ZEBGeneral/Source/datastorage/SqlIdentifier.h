#pragma once

#include <string>

namespace zeb::datastorage {

// Names that SQL cannot take as bound parameters (table, column and database names) are the
// only outside text ever spliced into a statement. Such a name must match
// [A-Za-z_][A-Za-z0-9_]{0,63}; anything else is refused before any SQL is built.
bool isSafeSqlIdentifier(const std::string& name);

} // namespace zeb::datastorage
