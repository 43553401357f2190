#include "Base/Base/Source/BaseDispInit.h"

BaseDispInit::BaseDispInit(bool createCanNet1, int argc, char** argv) : BaseInit(1, argc, argv) {
    m_createCanNet1 = createCanNet1;
}
