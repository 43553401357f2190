#pragma once

#include <cstdint>

// The facts of the own node that mails, the mail server and the process map need, asked of
// the installed module information.
std::int32_t ownNodeNumber();
std::int32_t ownNodeKind();
std::int32_t nodeKindOfModule(std::int32_t module);
std::int32_t nodeNumberOfModule(std::int32_t module);
std::int32_t nodeNumberOf(std::int32_t nodeKind, std::int32_t index);
