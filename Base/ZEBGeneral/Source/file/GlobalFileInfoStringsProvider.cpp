#include "Base/ZEBGeneral/Source/file/GlobalFileInfoStringsProvider.h"

#include <atomic>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/Singleton.h"

namespace zeb::file {

namespace {
std::atomic<GlobalFileInfoStringsProvider*> s_provider{nullptr};
}

GlobalFileInfoStringsProvider& GlobalFileInfoStringsProvider::instance() {
    return createOnce(s_provider, [] { return new GlobalFileInfoStringsProvider(); });
}

FileInfoStrings* GlobalFileInfoStringsProvider::strings() {
    return &createOnce(m_pFileInfoStrings, [] { return new DefaultFileInfoStrings(); });
}

void GlobalFileInfoStringsProvider::setStrings(FileInfoStrings* strings) {
    ::zeb::assert::assertNull(m_pFileInfoStrings.load(), "m_pFileInfoStrings", __FILE__, __LINE__);
    m_pFileInfoStrings = strings;
}

} // namespace zeb::file
