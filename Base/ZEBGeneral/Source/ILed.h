#pragma once

// The node's LED front end: the one status LED process and its normal-operation command.

namespace zeb::thread {
class Led;
}

// Creates the status LED process once; a second call is reported and creates nothing.
void createLed();
// Command 1 (normal operation) to the status LED process; reported when there is none.
void notifyLed();
// The process created by createLed, or none.
zeb::thread::Led* statusLed();
