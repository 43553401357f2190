#pragma once

// Framing of a payload between a start and an end marker, as the serial I/O task and the
// tele-remote frame layer put it on the line. Payload bytes that equal one of the marker
// bytes or the escape byte are sent with the escape byte in front.
//
//   0x01  payload (escaped)  0x17

namespace zeb::stuffing {
constexpr unsigned char kStart = 0x01;
constexpr unsigned char kEscape = 0x10;
constexpr unsigned char kEnd = 0x17;
constexpr unsigned char kPlus = 0x2B;
} // namespace zeb::stuffing

// Builds the frame of `payload` into `frame` and returns its length, markers included;
// -1 when it does not fit into frameSize bytes (the frame buffer then holds garbage).
int stuff(const unsigned char* payload, int length, unsigned char* frame, int frameSize);

// Takes the payload out of a frame that starts at frame[0]. Returns the payload length and
// points `rest` at the byte after the end marker; 0 with `rest` unchanged when no end marker
// lies within `length` bytes; -1 with an assertion when frame[0] is not the start marker.
// At most length - 2 bytes are written to `payload`.
int unstuff(const unsigned char* frame, int length, unsigned char* payload, char** rest);
