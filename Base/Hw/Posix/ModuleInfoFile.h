#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The module hardware description files in the node's main folder: MOD_INFO.TXT names the
// unit's part type, MOD_PERF.TXT its peripherals. Each carries a "CheckSum" line over its
// other lines; a file whose check sum does not match is ignored as a whole.

namespace zeb::modulefile {

// The CRC-32 polynomial of the module files (normal form), shared with the tool that
// writes them.
inline constexpr std::uint32_t kPolynomial = 0x1EDC6F41u;
inline constexpr int kMaxLineLength = 99;

// One read pass over a module file: the key-value pairs of every line, and whether the
// check sum matched.
struct Contents {
    bool opened = false;
    bool hasCheckSum = false;
    bool valid = false;
    std::uint32_t storedCheckSum = 0;
    std::uint32_t computedCheckSum = 0;
    // Every key's last value, as read (the value token of its line).
    std::map<std::string, std::string> values;
};

// Reads the file in pieces of at most 99 characters, a CR LF ending counting as LF, splits
// each piece into key and value tokens at the separators and runs the check sum over every
// piece without a "CheckSum" key. Only the keys listed are kept.
Contents read(const std::string& path, const char* separators, const std::vector<std::string>& keys);

// The check sum of the given lines (each as it stands in the file, LF included).
std::uint32_t checkSum(const std::vector<std::string>& lines);
// Writes the lines (each without line end) followed by the "CheckSum" line, as the
// installation tool does. False when the file could not be written.
bool write(const std::string& path, const std::vector<std::string>& lines);

// Decimal, or hexadecimal with the prefix 0x; 0 when not a number.
std::uint32_t parseUnsigned(const std::string& text);
// Decimal, hexadecimal with 0x, or octal with a leading zero; 0 when not a number.
long parseInteger(const std::string& text);

// The folder the files are read from: the node's main folder, unless another was set (an
// empty text goes back to the main folder).
std::string folder();
void setFolder(const std::string& folder);
// The full path of a file in that folder.
std::string pathOf(const char* fileName);

} // namespace zeb::modulefile

// The unit's part type from MOD_INFO.TXT.
class ModuleInfoFile {
public:
    // Reads "MOD_INFO.TXT" of the main folder on first use.
    static ModuleInfoFile& instance();
    // Reads the given file (used by instance and by tools).
    explicit ModuleInfoFile(const std::string& path);

    // 0 when unknown (no file, no valid check sum).
    std::int32_t partType() const { return m_partType; }

    // Test support: the next instance() reads the file again.
    static void resetForTest();

private:
    std::int32_t m_partType = 0;
};
