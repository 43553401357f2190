#pragma once

// Small helpers of the console tests: a terminal set as a shell leaves it and what it shows
// of echoed keys, fixed file times for directory listings, and whole files and pipes read
// into a string.

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <utime.h>

#include <chrono>
#include <cstddef>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/PseudoTerminal.h"

namespace zeb::test {

// The text as a terminal shows it: a backspace takes back the character before it.
inline std::string rendered(const std::string& bytes) {
    std::string out;
    for (char c : bytes) {
        if (c == '\b') {
            if (!out.empty()) {
                out.pop_back();
            }
        } else {
            out += c;
        }
    }
    return out;
}

// Reads the terminal until the text shows on it or the bound passes; all that came.
inline std::string receiveUntilShown(const PseudoTerminal& terminal, const std::string& text,
                                     std::chrono::milliseconds bound) {
    std::string received;
    const auto end = std::chrono::steady_clock::now() + bound;
    while (rendered(received).find(text) == std::string::npos && std::chrono::steady_clock::now() < end) {
        received += terminal.receive(1, 100);
    }
    return received;
}

// Opens the terminal's slave side set as a shell leaves it: line by line with echo, Return
// read as a line end. The descriptor, or -1; the settings made are in `cooked`.
inline int openCookedTerminal(const PseudoTerminal& terminal, termios& cooked) {
    const int slave = ::open(terminal.slavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        return -1;
    }
    if (tcgetattr(slave, &cooked) != 0) {
        ::close(slave);
        return -1;
    }
    cooked.c_lflag |= ICANON | ECHO;
    cooked.c_iflag |= ICRNL;
    if (tcsetattr(slave, TCSANOW, &cooked) != 0) {
        ::close(slave);
        return -1;
    }
    return slave;
}

// Sets both times of the file to 12:30 UTC of the day, so that a listing is the same on
// every run.
inline void setFileTime(const std::string& path, int year, int month, int day) {
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = 12;
    when.tm_min = 30;
    utimbuf times{};
    times.actime = times.modtime = timegm(&when);
    utime(path.c_str(), &times);
}

// The whole file; empty when it cannot be read.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Everything the descriptor gives until its end (or, when it does not block, until nothing
// more is there).
inline std::string readAll(int fd) {
    std::string out;
    char buffer[512];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

} // namespace zeb::test
