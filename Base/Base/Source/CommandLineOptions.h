#pragma once

#include <cstdint>
#include <string>

#include "Base/ZEBGeneral/Source/kvtnet/service/OptionsParser.h"

// The node's start options: one text made once per process from the command line and the
// file "options.txt" (see StartOptionsLoader), and the option set the options parser makes
// of it.
class CommandLineOptions {
public:
    static constexpr std::uint16_t kDefaultPort = zeb::kvtnet::service::kDefaultPortBase;

    // Made on first use under the singleton lock and kept for the rest of the run; a
    // failed making leaves it unset so the next call tries again.
    static const std::string& optionText();
    // The option set of that text, made and kept alike.
    static const zeb::kvtnet::service::OptionSet& options();

    // The value of "-port" written with "=" (the first one when several are written);
    // 19000 when the option is missing or written without "=". A value that does not start
    // with a decimal number, or is above 65535, throws NoSuchArgumentException naming the
    // option.
    static std::uint16_t portOption();
    static std::uint16_t portOptionOf(const std::string& text);

    // Test support: forgets the kept text and option set.
    static void resetForTest();
};
