#pragma once

namespace zeb::events {

// Makes sure every framework type that crosses a process or node boundary is registered
// with the serialization library under its export key, whether or not this program uses
// the type itself (a node must read what others send). Registration happens during static
// initialisation; this call only keeps the registering files in the program. Call it once
// during start-up, before the first archive is read.
void registerFrameworkSerialization();

} // namespace zeb::events
