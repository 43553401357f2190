#include "Base/ZEBGeneral/Source/datastorage/SqlIdentifier.h"

namespace zeb::datastorage {

namespace {
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

bool isSafeSqlIdentifier(const std::string& name) {
    if (name.empty() || name.size() > 64 || !(isLetter(name[0]) || name[0] == '_')) {
        return false;
    }
    for (char c : name) {
        if (!(isLetter(c) || isDigit(c) || c == '_')) {
            return false;
        }
    }
    return true;
}

} // namespace zeb::datastorage
