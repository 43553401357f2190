// Two active contexts at work: foreign-thread dispatch and waits, handler changes, timers,
// mails, messages and replies, status datapoints and a failing handler.

#include <iostream>

#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBGeneral/Source/BaseProcessTable.h"
#include "Base/ZEBGeneral/Source/activecxt/ActiveContextDemo.h"

int main() {
    osShellInit("ACDEMO", false);
    registerBaseProcessIds();
    const int failures = zeb::activecxt::runActiveContextDemo(std::cout, -5800);
    std::cout << (failures == 0 ? "all steps shown" : "some steps failed") << std::endl;
    return failures == 0 ? 0 : 1;
}
