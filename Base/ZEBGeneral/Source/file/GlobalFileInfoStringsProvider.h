#pragma once

#include <atomic>

#include "Base/ZEBGeneral/Source/file/FileInfoStrings.h"

namespace zeb::file {

// The process-wide holder of the name tables; the default set is made on first use.
class GlobalFileInfoStringsProvider : public IFileInfoStringsProvider {
public:
    static GlobalFileInfoStringsProvider& instance();

    FileInfoStrings* strings() override;
    // Only before the first strings() call: a held set makes it throw AssertNullFailure.
    void setStrings(FileInfoStrings* strings) override;

    GlobalFileInfoStringsProvider() = default;

private:
    std::atomic<FileInfoStrings*> m_pFileInfoStrings{nullptr};
};

} // namespace zeb::file
