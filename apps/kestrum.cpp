// kestrum <module> -cannet <n>: an application node (module 0..3 -> hardware unit 0..3).
#include "Base/Base/Source/BaseAppInit.h"

int main(int argc, char** argv) {
    static BaseAppInit init(false, argc, argv);
    return init.run();
}
