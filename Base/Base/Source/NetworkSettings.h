#pragma once

#include <string>

// The node's network settings: explicit values and defaults of named switches, in three
// groups ("Enabled" means the kvtnet network in group 1, the CAN log writer in group 2).
// A setting read before it was given enters the defaults with the default the reader names.
namespace networksettings {

bool get(int group, const std::string& name, bool defaultValue);
void set(int group, const std::string& name, bool value);
// Test support.
void resetForTest();

} // namespace networksettings
