#include "Base/ZEBBasic/Source/commandline/CommandLineArgumentAccessor.h"

#include <mutex>

#include "Base/ZEBBasic/Source/BaseException.h"

namespace {
struct Arguments {
    std::mutex mutex;
    std::vector<std::string> list;
    bool set = false;
};
Arguments& state() {
    static auto* s = new Arguments();
    return *s;
}
} // namespace

void CommandLineArgumentAccessor::setArguments(int argc, char** argv) {
    zeb::assert::assertGreaterEqual<int>(argc, 0, "argc", __FILE__, __LINE__);
    zeb::assert::assertNotNull(argv, "argv", __FILE__, __LINE__);
    Arguments& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.list.clear();
    for (int i = 0; i < argc; ++i) {
        s.list.emplace_back(argv[i] != nullptr ? argv[i] : "");
    }
    s.set = true;
}

bool CommandLineArgumentAccessor::isSet() {
    Arguments& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.set;
}

std::vector<std::string> CommandLineArgumentAccessor::arguments() {
    Arguments& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.list;
}
