// modinfo <module>: prints what the node started with that module number knows of itself.
// 0 to 3 name the application nodes; 10 to 13 name the display nodes by their hardware unit,
// which the display program reaches when started with its instance (0 to 3) as module number.
#include <cstdio>
#include <cstdlib>

#include "Base/Base/Source/BaseModuleInfo.h"
#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"

int main(int argc, char** argv) {
    char* end = nullptr;
    const long module = argc == 2 ? std::strtol(argv[1], &end, 10) : -1;
    if (argc != 2 || end == argv[1] || *end != '\0' || module < 0 || module > 0xFFFF) {
        std::fprintf(stderr, "usage: modinfo <module number>\n");
        return 2;
    }
    const auto number = static_cast<std::int32_t>(module);
    const std::int32_t kind = BaseModuleInfo::kindOfModuleNumber(number);
    const std::int32_t started = kind == BaseModuleInfo::kKindDisp ? number - 10 : number;
    BaseModuleInfo info(kind, started);
    zeb::IModuleInfo& node = zeb::GlobalModuleInfo::instance().moduleInfo();
    std::printf("module: %d\nnode kind: %d\nnode number: %d\nhardware unit: %d\nmodule name: %s\n",
                number, node.nodeKind(), node.nodeNumber(), node.ownModuleNumber(),
                node.moduleName(node.ownModuleNumber()));
    return 0;
}
