#include "Base/ZEBGeneral/Source/util/EmptyType.h"

#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"

namespace zeb::util {

int emptyTypeExportAnchor() {
    return 0;
}

} // namespace zeb::util

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::util::EmptyType)
