#include "Base/ZEBGeneral/Source/Exception/ThreadInfo.h"

#include <cstdio>

namespace zeb::exception {

ZEBString ThreadInfo::identText() const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "PId=%d HwU=%d Inst=%d", static_cast<int>(m_ident.processId()),
                  static_cast<int>(m_ident.hardwareUnit()), static_cast<int>(m_ident.instance()));
    return ZEBString(buffer);
}

} // namespace zeb::exception
