#include "Base/Base/Source/DbItemAccess.h"

#include <atomic>

#include "Base/ZEBGeneral/Source/DataBaseTable.h"
#include "Base/ZEBGeneral/Source/IZEBDataBase.h"

namespace {
std::atomic<IDbItemAccess*> g_access{nullptr};
}

IDbItemAccess* installedDbItemAccess() {
    return g_access.load();
}

void installDbItemAccess(IDbItemAccess* access) {
    g_access.store(access);
}

DataBaseItemAccess::DataBaseItemAccess(const IZEBDataBase& handle) : m_handle(handle) {}

std::int32_t DataBaseItemAccess::getType(const DataBaseIdent& ident) {
    return m_handle.getType(ident);
}

bool DataBaseItemAccess::getLong(const DataBaseIdent& ident, std::int32_t& value) {
    bool ok = false;
    value = m_handle.getLong(ident, ok);
    return ok;
}

bool DataBaseItemAccess::getFloat(const DataBaseIdent& ident, double& value) {
    bool ok = false;
    value = m_handle.getFloat(ident, ok);
    return ok;
}

bool DataBaseItemAccess::getBool(const DataBaseIdent& ident, bool& value) {
    bool ok = false;
    value = m_handle.getBool(ident, ok);
    return ok;
}

bool DataBaseItemAccess::getString(const DataBaseIdent& ident, ZEBString& value) {
    bool ok = false;
    m_handle.getString(ident, ok, value);
    return ok;
}

bool DataBaseItemAccess::setLong(const DataBaseIdent& ident, std::int32_t value) {
    return m_handle.setLong(ident, value);
}

bool DataBaseItemAccess::setFloat(const DataBaseIdent& ident, double value) {
    return m_handle.setFloat(ident, value);
}

bool DataBaseItemAccess::setBool(const DataBaseIdent& ident, bool value) {
    return m_handle.setBool(ident, value);
}

bool DataBaseItemAccess::setString(const DataBaseIdent& ident, const ZEBString& value) {
    return m_handle.setString(ident, value);
}

bool DataBaseItemAccess::findItemId(const char* name, std::int32_t& id) {
    return DataBaseTable::instance().findId(name, id);
}

void installDataBaseItemAccess() {
    static IZEBDataBase handle;
    static DataBaseItemAccess access(handle);
    installDbItemAccess(&access);
}
