#include "Base/ZEBGeneral/Source/Can/CanLogWriter.h"

namespace canlogwriter {

std::int32_t reservedAreaSize() {
    return 0;
}

bool createCanLog() {
    // Without a reserved area a writer would overwrite the node's parameters.
    return false;
}

bool isRunning() {
    return false;
}

} // namespace canlogwriter
