#pragma once

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace zeb::test {

// A pseudo-terminal pair: the test talks through the master side, the code under test opens
// the slave device by its path like a serial port.
class PseudoTerminal {
public:
    PseudoTerminal() {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0) {
            char name[128] = {};
            if (ptsname_r(m_master, name, sizeof name) == 0) {
                m_slavePath = name;
            }
        }
        // Hold the slave open ourselves in raw mode so that the line discipline neither
        // echoes nor edits what the test sends, and the pair stays up between opens.
        if (!m_slavePath.empty()) {
            m_slaveHold = ::open(m_slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
            termios tio{};
            if (m_slaveHold >= 0 && tcgetattr(m_slaveHold, &tio) == 0) {
                cfmakeraw(&tio);
                tcsetattr(m_slaveHold, TCSANOW, &tio);
            }
        }
    }
    ~PseudoTerminal() {
        if (m_slaveHold >= 0) {
            ::close(m_slaveHold);
        }
        if (m_master >= 0) {
            ::close(m_master);
        }
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ok() const { return m_master >= 0 && m_slaveHold >= 0; }
    int master() const { return m_master; }
    const std::string& slavePath() const { return m_slavePath; }

    bool send(const std::string& bytes) const {
        return ::write(m_master, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    // Reads from the master side until `count` bytes arrived or `ms` passed.
    std::string receive(size_t count, int ms) const {
        std::string out;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (out.size() < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                break;
            }
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
                continue;
            }
            char buffer[256];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n > 0) {
                out.append(buffer, static_cast<size_t>(n));
            }
        }
        return out;
    }

private:
    int m_master = -1;
    int m_slaveHold = -1;
    std::string m_slavePath;
};

} // namespace zeb::test
