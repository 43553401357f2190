#include "Base/ZEBGeneral/Source/Exception/SafetyActuationConfiguration.h"

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/BaseException.h"

namespace zeb::exception {

SafetyActuationConfiguration::SafetyActuationConfiguration(bool firstFlag, bool secondFlag)
    : m_firstFlag(firstFlag), m_secondFlag(secondFlag) {
    if (firstFlag && !secondFlag) {
        m_secondFlag = true;
        ZEB_ASSERT_FAILED();
        throw zeb::assert::AssertEqualFailure<bool>(__FILE__, __LINE__, "Not allowed combination", secondFlag,
                                                    true);
    }
}

} // namespace zeb::exception
