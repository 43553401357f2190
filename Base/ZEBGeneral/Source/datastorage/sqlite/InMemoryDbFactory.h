#pragma once

#include "Base/ZEBBasic/Include/ZEBMap.h"
#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBGeneral/Source/datastorage/IDbFactory.h"

namespace zeb::datastorage::sqlite {

// Opens ":memory:" databases and hands the same connection out again for the same name, for
// up to 10 names; the kept connections stay open for the life of the process. The map has no
// lock: the logs open their databases while they are being created.
class InMemoryDbFactory : public IDbFactory {
public:
    static constexpr int kNameLimit = 10;

    static InMemoryDbFactory& instance();
    InMemoryDbFactory();

    // Beyond 10 names: "In-memory db limit reached", and the new connection is returned but
    // not remembered.
    ISQL* openDatabase(const ZEBString& name, bool exclusive, int openMode, bool foreignKeys) override;

private:
    ZEBMap<ZEBString, ISQL*> m_databases;
};

} // namespace zeb::datastorage::sqlite
