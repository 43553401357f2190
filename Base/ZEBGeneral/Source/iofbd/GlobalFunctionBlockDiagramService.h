#pragma once

#include <atomic>

#include "Base/ZEBBasic/Source/ProcessIdent.h"

namespace zeb::iofbd {

// Downloads and uploads the function-block diagrams of the I/O modules. The transfers come
// with the CANopen layer; this form takes the process identity the start-up gives it and is
// created, but reports every transfer as not available.
class GlobalFunctionBlockDiagramService {
public:
    // Before create: the process under which the service's mails travel.
    static void setProcessIdent(const ProcessIdent& ident);
    static ProcessIdent processIdent();
    // Creates the service once; later calls give the same one.
    static GlobalFunctionBlockDiagramService& create();
    static bool isCreated();

    bool isAvailable() const { return false; }

private:
    GlobalFunctionBlockDiagramService() = default;
};

} // namespace zeb::iofbd
