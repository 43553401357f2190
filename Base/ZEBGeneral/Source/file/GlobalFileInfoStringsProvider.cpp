#include "Base/ZEBGeneral/Source/file/GlobalFileInfoStringsProvider.h"

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/Singleton.h"

namespace zeb::file {

namespace {
GlobalFileInfoStringsProvider* s_provider = nullptr;
}

GlobalFileInfoStringsProvider& GlobalFileInfoStringsProvider::instance() {
    if (s_provider == nullptr) {
        SingletonLock lock;
        if (s_provider == nullptr) {
            s_provider = new GlobalFileInfoStringsProvider();
        }
    }
    return *s_provider;
}

FileInfoStrings* GlobalFileInfoStringsProvider::strings() {
    if (m_pFileInfoStrings == nullptr) {
        SingletonLock lock;
        if (m_pFileInfoStrings == nullptr) {
            m_pFileInfoStrings = new DefaultFileInfoStrings();
        }
    }
    return m_pFileInfoStrings;
}

void GlobalFileInfoStringsProvider::setStrings(FileInfoStrings* strings) {
    ::zeb::assert::assertNull(m_pFileInfoStrings, "m_pFileInfoStrings", __FILE__, __LINE__);
    m_pFileInfoStrings = strings;
}

} // namespace zeb::file
