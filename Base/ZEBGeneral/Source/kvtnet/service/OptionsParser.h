#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zeb::kvtnet::service {

// The start options of a node: name = value pairs in the order written.
class OptionSet {
public:
    // The value of the option, or none when it was not written with "=".
    const std::string* find(const std::string& name) const;
    // A second option of the same name is ignored: the first one written counts.
    void add(std::string name, std::string value);
    const std::vector<std::pair<std::string, std::string>>& entries() const { return m_entries; }

private:
    std::vector<std::pair<std::string, std::string>> m_entries;
};

// Makes the option set from the options text (the command line and "options.txt").
class OptionsParser {
public:
    // Words are separated by blanks, tabs and line ends. A word "name=value" with a name
    // enters the pair, split at its first "=" (the value may be empty or hold further "=").
    // Other words (the program name, the module number, a bare flag, a stray "=value")
    // carry no value and are left out.
    static OptionSet parse(const std::string& text);
};

constexpr std::uint16_t kDefaultPortBase = 19000;

// The port base of the simulated network: the value of "-port"; 19000 when it is absent.
// A value that does not start with a decimal number, or whose number is above 65535,
// throws NoSuchArgumentException naming the option; what follows the number is ignored.
std::uint16_t readPortBase(const OptionSet& options);

} // namespace zeb::kvtnet::service
