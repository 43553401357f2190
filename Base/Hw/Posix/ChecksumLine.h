#pragma once

#include <cstddef>
#include <cstdint>

namespace zeb::hw {

// Text files that must later be accepted only unchanged end with one line holding a CRC
// of every byte before it. Two flavours with their own line and polynomial.
//
// The polynomials are published 32-bit CRC polynomials other than the IEEE one, in
// normal form, run through the reflected Crc32 engine:
//   image files:         0x1EDC6F41 (Castagnoli)
//   older image files:   0x741B8CD7 (Koopman), still accepted on verification
//   configuration files: 0x814141AB (the "Q" polynomial)
inline constexpr std::uint32_t kImageChecksumPolynomial = 0x1EDC6F41u;
inline constexpr std::uint32_t kOldImageChecksumPolynomial = 0x741B8CD7u;
inline constexpr std::uint32_t kConfigChecksumPolynomial = 0x814141ABu;

// Stamp a completely written file: appends ";CHECKSUM      =     %lX" (image) or
// "CHECKSUM                 %lX" (configuration) and CR LF. False when the file cannot be
// read or appended to.
bool writeImageChecksum(const char* path);
bool writeConfigChecksum(const char* path);

bool verifyImageChecksum(const char* path);
bool verifyConfigChecksum(const char* path);
// True when the first checksum line of the file holds the CRC of every line before it.
bool verifyChecksumLine(const char* path, std::uint32_t polynomial);

// Fast in-process hash of byte strings: h = (h ^ table[b]) * 3 for every byte.
std::uint32_t hashBytes(const void* data, std::size_t length, std::uint32_t seed);
// The 256 constants of the hash (distinct).
const std::uint32_t* byteHashTable();

} // namespace zeb::hw
