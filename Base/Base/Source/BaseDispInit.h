#pragma once

#include "Base/Base/Source/BaseInit.h"

// The framework start-up of a display node.
class BaseDispInit : public BaseInit {
public:
    BaseDispInit(bool createCanNet1, int argc, char** argv);
};
