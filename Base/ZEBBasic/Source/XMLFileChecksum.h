#pragma once

#include <string>

#include "Base/ZEBBasic/Source/Crc32.h"

// Writes and verifies a CRC-32 (IEEE 802.3) stored inside one element of an XML file, for
// example "<IR:ChkSum>0123456789</IR:ChkSum>". The CRC covers every byte of the file except
// the stored value, so an empty and a filled element give the same checksum.
// The file is handled in line pieces of at most 199 characters, line ends kept; an element
// split across two pieces is not found.
class XMLFileChecksum {
public:
    // decimal: ten decimal digits, else eight upper-case hexadecimal digits. zeroFill: the
    // left-out value counts as the single character "0".
    XMLFileChecksum(const std::string& tag, bool decimal, bool zeroFill);

    // Turns the placeholder "<tag/>" into the empty element "<tag></tag>" on a line of its
    // own. 0, -1 (file not opened), -2 (no placeholder found).
    long prepare(const char* path);
    // 0 or -1.
    long compute(const char* path, unsigned long& crc);
    // 0, -1 (not opened), -2 (placeholder only, or a value of wrong length), -3 (no value).
    long readStored(const char* path, std::string& value);
    // prepare, compute and store. 0, -1, -2 (no checksum element found).
    long write(const char* path);
    // 0 equal, -4 different, -3 no number or no value, or the error of compute/readStored.
    long verify(const char* path);

    const std::string& startText() const { return m_start; }
    const std::string& endText() const { return m_end; }
    const std::string& placeholder() const { return m_placeholder; }

private:
    Crc32 m_crc;
    std::string m_tag;
    std::string m_start;
    std::string m_end;
    std::string m_placeholder;
    bool m_decimal;
    bool m_zeroFill;
};
