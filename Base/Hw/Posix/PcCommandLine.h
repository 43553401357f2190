#pragma once

#include <cstdint>
#include <string>

// How a PC node learns its identity from its command line ("3 -cannet 2": module 3, two
// CAN nets). The program's own command line is its arguments joined by blanks.

// The program's command line, argument 0 included.
std::string pcCommandLine();
// The number after the first blank, read once and kept (16 bits); 0 without one.
std::int16_t pcNodeArgument();
std::int16_t pcNodeArgumentLowBits();
// The integer value following key ("-cannet 2", "-cannet:2"; decimal, 0x hexadecimal or
// leading-zero octal); 0 when the key is missing or its value is no number.
std::int32_t commandLineValue(const char* key);

// The same readings of a given command-line text.
std::int16_t pcNodeArgumentOf(const char* commandLine);
std::int32_t commandLineValueOf(const char* commandLine, const char* key);

// Test support: a command line to use in place of the program's (null: the program's
// again); the kept node argument is forgotten.
void pcSetCommandLineForTest(const char* commandLine);
