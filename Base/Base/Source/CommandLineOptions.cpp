#include "Base/Base/Source/CommandLineOptions.h"

#include <memory>

#include "Base/Base/Source/StartOptionsLoader.h"
#include "Base/ZEBBasic/Source/Singleton.h"

using zeb::kvtnet::service::OptionSet;
using zeb::kvtnet::service::OptionsParser;

namespace {
std::unique_ptr<std::string> g_optionText;
std::unique_ptr<OptionSet> g_options;

const std::string& optionTextLocked() {
    if (!g_optionText) {
        StartOptionsLoader loader;
        loader.setProperty("FileName", "options.txt");
        g_optionText = std::make_unique<std::string>(loader.load());
    }
    return *g_optionText;
}
} // namespace

const std::string& CommandLineOptions::optionText() {
    SingletonLock guard;
    return optionTextLocked();
}

const OptionSet& CommandLineOptions::options() {
    SingletonLock guard;
    if (!g_options) {
        g_options = std::make_unique<OptionSet>(OptionsParser::parse(optionTextLocked()));
    }
    return *g_options;
}

std::uint16_t CommandLineOptions::portOption() {
    return zeb::kvtnet::service::readPortBase(options());
}

std::uint16_t CommandLineOptions::portOptionOf(const std::string& text) {
    return zeb::kvtnet::service::readPortBase(OptionsParser::parse(text));
}

void CommandLineOptions::resetForTest() {
    SingletonLock guard;
    g_options.reset();
    g_optionText.reset();
}
