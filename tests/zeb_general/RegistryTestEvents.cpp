#include "tests/zeb_general/RegistryTestEvents.h"

#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"

namespace registrytest {

int registryTestEventsAnchor() {
    return 0;
}

} // namespace registrytest

BOOST_CLASS_EXPORT_IMPLEMENT(registrytest::TestBaseEvent)
BOOST_CLASS_EXPORT_IMPLEMENT(registrytest::TestDerivedEvent)
BOOST_CLASS_EXPORT_IMPLEMENT(registrytest::TestLeafEvent)
BOOST_CLASS_EXPORT_IMPLEMENT(registrytest::TestOtherEvent)
