#include "Base/ZEBGeneral/Source/datastorage/sqlite/DbFactory.h"

#include <atomic>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/IDisk.h"
#include "Base/ZEBGeneral/Source/OsShell.h"
#include "Base/ZEBGeneral/Source/ZEBFileInfo.h"
#include "Base/ZEBGeneral/Source/datastorage/sqlite/SQLite.h"
#include "Base/ZEBGeneral/Source/file/SafeFileName.h"

namespace zeb::datastorage::sqlite {

namespace {
std::atomic<DbFactory*> s_factory{nullptr};
}

DbFactory& DbFactory::instance() {
    DbFactory* factory = s_factory.load();
    if (factory == nullptr) {
        SingletonLock lock;
        factory = s_factory.load();
        if (factory == nullptr) {
            factory = new DbFactory(nullptr);
            s_factory.store(factory);
        }
    }
    return *factory;
}

DbFactory::DbFactory(zeb::hw::IOsShell* osShell) : m_osShell(osShell) {}

ISQL* DbFactory::openDatabase(const ZEBString& name, bool exclusive, int openMode, bool foreignKeys) {
    zeb::hw::IOsShell* shell = m_osShell != nullptr ? m_osShell : &zeb::hw::OsShell::instance();
    if (!shell->dataDiskPresent()) {
        throw ooops();
    }
    // The name is joined to the folder: it must name a file inside it, nothing else.
    if (name.isEmpty() || !zeb::file::isConfinedName(name.text())) {
        ZEB_ASSERT_FORMAT("database name refused: %s", name.text());
        return nullptr;
    }
    ZEBFileInfo folder(FT_DISK, DP_DATA, ZEBString("SQLITE-DATABASES"), FF_ST, true, shell);
    IDisk disk(nullptr, shell);
    if (!disk.isDirectory(folder)) {
        disk.createDirectory(folder, false);
    }
    ZEBString path;
    folder.fullPath(path, true);
    path += "\\";
    path += name;
    return new SQLite(path, exclusive, openMode, foreignKeys, shell);
}

} // namespace zeb::datastorage::sqlite
