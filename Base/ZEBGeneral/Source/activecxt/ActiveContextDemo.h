#pragma once

#include <cstdint>
#include <ostream>

namespace zeb::activecxt {

// A walk through what active contexts offer, on two contexts of this process: dispatch from
// a foreign thread and dispatchAndWait, handler changes from foreign threads, timers, a
// process mail, a message with its reply, a message nobody handles, the status datapoints
// and a handler that throws. Every step writes one line to out; the result is the number of
// steps that did not show what they should (0: all did). The node must be prepared (OS shell
// up, processes not yet started); the given process ids must be free.
int runActiveContextDemo(std::ostream& out, std::int32_t firstProcessId);

} // namespace zeb::activecxt
