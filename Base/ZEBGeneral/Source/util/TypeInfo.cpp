#include "Base/ZEBGeneral/Source/util/TypeInfo.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "Base/ZEBBasic/Source/BaseException.h"

namespace zeb::util {

TypeInfo::TypeInfo() : m_type(&typeid(void)) {}

TypeInfo::TypeInfo(const std::type_info& ti) : m_type(&ti) {}

TypeInfo::TypeInfo(const std::type_info* ti) : m_type(&typeid(void)) {
    setType(ti);
}

void TypeInfo::setType(const std::type_info* ti) {
    zeb::assert::assertNotNull(ti, "&ti", __FILE__, __LINE__);
    m_type = ti;
}

const char* TypeInfo::name() const {
    // Demangled names are made once per type and kept for the life of the program, so the
    // pointer stays valid.
    static std::mutex lock;
    static std::map<const std::type_info*, std::string>* names =
        new std::map<const std::type_info*, std::string>();
    std::lock_guard<std::mutex> guard(lock);
    auto it = names->find(m_type);
    if (it == names->end()) {
        it = names->emplace(m_type, zeb::exception::readableTypeName(*m_type)).first;
    }
    return it->second.c_str();
}

} // namespace zeb::util
