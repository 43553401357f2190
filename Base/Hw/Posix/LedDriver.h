#pragma once

#include <cstdint>

// The node's status LEDs on the PC: LEDs 0, 1 and 2 are the bits 0x80, 0x40 and 0x20 of one
// LED byte. Every change is shown: on the console by default, or to an installed sink.

namespace zeb::hw {

// Any other LED number changes nothing.
void ledSetState(int led, bool on);
void ledToggle(int led);
std::uint8_t ledByte();

// Receives the LED byte after every change, in place of the console display; null restores
// the console.
using LedSink = void (*)(std::uint8_t ledByte);
void setLedSink(LedSink sink);

} // namespace zeb::hw
