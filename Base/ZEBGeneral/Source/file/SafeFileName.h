#pragma once

namespace zeb::file {

// File names reach the node from outside (mails, remote requests, console lines) and are
// joined to a disk's root folder. A name may only address something below that folder:
// it must not start with a separator, must not hold a drive letter or any ':' and must
// have no ".." part (either separator counts). An empty name (the root itself) is allowed.
bool isConfinedName(const char* name);

// The reason a name is refused, for the error report; empty for an allowed name.
const char* confinementError(const char* name);

} // namespace zeb::file
