#include "Base/Base/Source/CommandLineOptions.h"

#include <memory>
#include <mutex>

#include "Base/Base/Source/StartOptionsLoader.h"
#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/Singleton.h"

namespace {
std::unique_ptr<std::string> g_optionText;
} // namespace

const std::string& CommandLineOptions::optionText() {
    SingletonLock guard;
    if (!g_optionText) {
        StartOptionsLoader loader;
        loader.setProperty("FileName", "options.txt");
        g_optionText = std::make_unique<std::string>(loader.load());
    }
    return *g_optionText;
}

std::uint16_t CommandLineOptions::portOption() {
    return portOptionOf(optionText());
}

std::uint16_t CommandLineOptions::portOptionOf(const std::string& text) {
    static const std::string kOption = "-port";
    const std::size_t at = text.find(kOption);
    if (at == std::string::npos || at + kOption.size() >= text.size()) {
        return kDefaultPort;
    }
    const std::size_t equals = text.find('=', at + kOption.size());
    if (equals == std::string::npos) {
        return kDefaultPort;
    }
    std::uint32_t value = 0;
    std::size_t i = equals + 1;
    const std::size_t first = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && value <= 65535) {
        value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
        ++i;
    }
    if (i == first || value > 65535) {
        ZEB_THROW(zeb::exception::NoSuchArgumentException, kOption + " " + text.substr(first, i - first + 1));
    }
    return static_cast<std::uint16_t>(value);
}

void CommandLineOptions::resetForTest() {
    SingletonLock guard;
    g_optionText.reset();
}
