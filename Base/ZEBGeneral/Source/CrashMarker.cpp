#include "Base/ZEBGeneral/Source/CrashMarker.h"

#include <ctime>

#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBGeneral/Source/OsShell.h"

void writeCrashMarker() {
    zeb::hw::IOsShell& shell = zeb::hw::OsShell::instance();
    if (!shell.dataDiskPresent()) {
        return;
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d_%H%M%S", &local);
    shell.writeMarkerFile(OSH_DISK_DATA, text);
}
