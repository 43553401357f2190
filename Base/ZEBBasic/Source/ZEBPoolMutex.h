#pragma once

#include "Base/ZEBBasic/Source/ZEBMutexBase.h"

// The process-wide mutex of the variable-size memory pool; none until the node start-up
// installs one. Without one the pool is not locked (start-up is single-threaded then).

// Installing a second one raises an assertion and replaces it; installing none raises an
// assertion.
void installPoolMutex(zeb::ZEBMutexBase* mutex);
void poolLock();
void poolUnlock();
