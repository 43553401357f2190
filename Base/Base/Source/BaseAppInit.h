#pragma once

#include "Base/Base/Source/BaseInit.h"

// The start-up object of an application node.
class BaseAppInit : public BaseInit {
public:
    BaseAppInit(bool singleModule, int argc, char** argv);

    void preDataBase() override;
    void postDataBase() override;
    void preMainStart() override;
    void postMainStart(BAS_DispStartData* startData) override;
    void postPreStart() override;
};
