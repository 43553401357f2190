#pragma once

#include <cstdio>
#include <string>

namespace zeb::hw {

// A small file object over the C library's buffered files. Modes 1..8 are the framework's
// open modes: 1 "rt", 2 "wt", 3 "r+t", 4 "at", 5 "rb", 6 "wb", 7 "r+b", 8 "ab".
// The text modes behave as they do on the PC the files are exchanged with: a line end
// written in a text mode is CR LF, and a CR before LF is dropped when reading text.
class StdioFile {
public:
    explicit StdioFile(const char* path);
    ~StdioFile();
    StdioFile(const StdioFile&) = delete;
    StdioFile& operator=(const StdioFile&) = delete;

    // False when already open, when the mode is not 1..8 or when the C library refuses.
    bool open(int mode);
    void close();
    bool isOpen() const { return m_file != nullptr; }

    bool putChar(int ch);
    // Writes the text, then a line end when newline is set.
    bool print(const char* text, bool newline);
    // False at the end of the file.
    bool getChar(int& ch);
    // Reads at most size-1 characters up to and including the line end; without
    // keepNewline the '\n' is removed. False at the end of the file.
    bool getLine(char* buffer, int size, bool keepNewline);

    const std::string& path() const { return m_path; }
    std::FILE* handle() const { return m_file; }

private:
    bool textMode() const { return m_mode >= 1 && m_mode <= 4; }

    std::FILE* m_file = nullptr;
    std::string m_path;
    int m_mode = 0;
};

} // namespace zeb::hw
