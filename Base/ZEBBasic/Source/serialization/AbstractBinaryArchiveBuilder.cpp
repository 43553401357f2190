#include "Base/ZEBBasic/Source/serialization/AbstractBinaryArchiveBuilder.h"

namespace zeb::serialization {

AbstractBinaryArchiveBuilder::~AbstractBinaryArchiveBuilder() = default;

} // namespace zeb::serialization
