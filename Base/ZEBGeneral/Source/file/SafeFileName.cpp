#include "Base/ZEBGeneral/Source/file/SafeFileName.h"

#include <cstring>

namespace zeb::file {

const char* confinementError(const char* name) {
    if (name == nullptr || *name == '\0') {
        return "";
    }
    if (name[0] == '\\' || name[0] == '/') {
        return "absolute path";
    }
    if (std::strchr(name, ':') != nullptr) {
        return "drive letter or device";
    }
    const char* part = name;
    while (true) {
        const char* end = part;
        while (*end != '\0' && *end != '\\' && *end != '/') {
            ++end;
        }
        if (end - part == 2 && part[0] == '.' && part[1] == '.') {
            return "parent folder";
        }
        if (*end == '\0') {
            break;
        }
        part = end + 1;
    }
    return "";
}

bool isConfinedName(const char* name) {
    return *confinementError(name) == '\0';
}

} // namespace zeb::file
