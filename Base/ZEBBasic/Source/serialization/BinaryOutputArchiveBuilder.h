#pragma once

#include <ostream>

#include <boost/shared_ptr.hpp>

#include "Base/ZEBBasic/Source/serialization/AbstractBinaryArchiveBuilder.h"
#include "Base/ZEBBasic/Source/serialization/IOutputArchive.h"

namespace zeb::serialization {

class BinaryOutputArchiveBuilder : public AbstractBinaryArchiveBuilder {
public:
    // `result` owns the new archive; the stream must outlive it. Destroy the archive before
    // using the bytes.
    void create(boost::shared_ptr<IOutputArchive>& result, std::ostream& stream) const;
};

} // namespace zeb::serialization
