#pragma once

#include "Base/ZEBBasic/Source/ZEBString.h"

namespace zeb::datastorage {

class ISQL;

// Opens databases by name. openMode 1 to 4 choose the library's threading and cache modes,
// anything else its defaults.
class IDbFactory {
public:
    virtual ~IDbFactory() = default;
    virtual ISQL* openDatabase(const ZEBString& name, bool exclusive, int openMode, bool foreignKeys) = 0;
};

} // namespace zeb::datastorage
