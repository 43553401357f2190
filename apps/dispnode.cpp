// dispnode <module> -cannet <n>: a display-kind node without its screen (module 0 -> hardware
// unit 10, the net master).
#include "Base/Base/Source/BaseDispInit.h"
#include "Base/Base/Source/ModuleInfo.h"

namespace {
class DisplayNodeInit : public BaseDispInit {
public:
    DisplayNodeInit(int argc, char** argv) : BaseDispInit(false, argc, argv) {
        // The first display is the net master of the system start.
        m_starterFlag = ownHwUnitNo() == 10;
    }
};
} // namespace

int main(int argc, char** argv) {
    static DisplayNodeInit init(argc, argv);
    return init.run();
}
