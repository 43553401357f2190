#pragma once

#include <exception>

#include "Base/ZEBGeneral/Source/datastorage/IDbFactory.h"

namespace zeb::hw {
class IOsShell;
}

namespace zeb::datastorage::sqlite {

// Thrown when a file database is asked for on a machine without a data disk.
struct ooops : std::exception {
    const char* what() const noexcept override { return "No data disk"; }
};

// Opens database files in the folder "SQLITE-DATABASES" on the data disk, creating the
// folder when missing. Every call makes a new connection, owned by the caller. A name that
// would leave the folder is refused (assertion, none).
class DbFactory : public IDbFactory {
public:
    static DbFactory& instance();
    // osShell: where the data disk is looked up (none: the process-wide shell).
    explicit DbFactory(zeb::hw::IOsShell* osShell);

    ISQL* openDatabase(const ZEBString& name, bool exclusive, int openMode, bool foreignKeys) override;

private:
    zeb::hw::IOsShell* m_osShell;
};

} // namespace zeb::datastorage::sqlite
