#pragma once

#include <istream>

#include <boost/shared_ptr.hpp>

#include "Base/ZEBBasic/Source/serialization/AbstractBinaryArchiveBuilder.h"
#include "Base/ZEBBasic/Source/serialization/IInputArchive.h"

namespace zeb::serialization {

class BinaryInputArchiveBuilder : public AbstractBinaryArchiveBuilder {
public:
    // `result` owns the new archive; the stream must outlive it.
    void create(boost::shared_ptr<IInputArchive>& result, std::istream& stream) const;
};

} // namespace zeb::serialization
