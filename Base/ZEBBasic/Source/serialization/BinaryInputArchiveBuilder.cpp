#include "Base/ZEBBasic/Source/serialization/BinaryInputArchiveBuilder.h"

#include "Base/ZEBBasic/Source/serialization/BinaryInputArchive.h"

namespace zeb::serialization {

void BinaryInputArchiveBuilder::create(boost::shared_ptr<IInputArchive>& result, std::istream& stream) const {
    result.reset(new BinaryInputArchive(stream, getFlags()));
}

} // namespace zeb::serialization
