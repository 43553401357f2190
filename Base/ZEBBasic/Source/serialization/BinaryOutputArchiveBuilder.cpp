#include "Base/ZEBBasic/Source/serialization/BinaryOutputArchiveBuilder.h"

#include "Base/ZEBBasic/Source/serialization/BinaryOutputArchive.h"

namespace zeb::serialization {

void BinaryOutputArchiveBuilder::create(boost::shared_ptr<IOutputArchive>& result,
                                        std::ostream& stream) const {
    result.reset(new BinaryOutputArchive(stream, getFlags()));
}

} // namespace zeb::serialization
