#pragma once

#include <cstdint>
#include <string>

// The node's start options: one text made once per process from the command line and the
// file "options.txt" (see StartOptionsLoader), and the lookups of single options in it.
class CommandLineOptions {
public:
    static constexpr std::uint16_t kDefaultPort = 19000;

    // Made on first use under the singleton lock and kept for the rest of the run; a
    // failed making leaves it unset so the next call tries again.
    static const std::string& optionText();

    // The value of "-port" written with "=": the number right after the first "=" that
    // follows the first "-port"; 19000 when the option or the "=" is missing. A value that
    // does not start with a decimal number, or is above 65535, throws
    // NoSuchArgumentException naming the option.
    static std::uint16_t portOption();
    static std::uint16_t portOptionOf(const std::string& text);

    // Test support: forgets the kept text.
    static void resetForTest();
};
