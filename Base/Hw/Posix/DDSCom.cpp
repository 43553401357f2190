#include "Base/Hw/Posix/DDSCom.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "Base/ZEBBasic/Source/AssertHandler.h"

namespace {
std::mutex s_pathMutex;
std::map<int, std::string>& pathOverrides() {
    static std::map<int, std::string> overrides;
    return overrides;
}

long long monotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool speedOf(long baud, speed_t& speed) {
    struct Entry {
        long baud;
        speed_t speed;
    };
    static const Entry table[] = {
        {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
        {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
        {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
        {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
        {576000, B576000}, {921600, B921600},
    };
    for (const Entry& e : table) {
        if (e.baud == baud) {
            speed = e.speed;
            return true;
        }
    }
    return false;
}
} // namespace

std::string serialDevicePath(int portIndex) {
    {
        std::lock_guard<std::mutex> lock(s_pathMutex);
        auto it = pathOverrides().find(portIndex);
        if (it != pathOverrides().end()) {
            return it->second;
        }
    }
    const std::string variable = "ZEB_COM" + std::to_string(portIndex + 1);
    if (const char* env = std::getenv(variable.c_str()); env != nullptr && env[0] != '\0') {
        return env;
    }
    return "/dev/ttyS" + std::to_string(portIndex);
}

void setSerialDevicePath(int portIndex, const std::string& path) {
    std::lock_guard<std::mutex> lock(s_pathMutex);
    if (path.empty()) {
        pathOverrides().erase(portIndex);
    } else {
        pathOverrides()[portIndex] = path;
    }
}

DDSCom::DDSCom(int portIndex, long baudRate, int parity, int stopBits, int dataBits, int, const char*, int)
    : m_portIndex(portIndex), m_path(serialDevicePath(portIndex)) {
    // Non-blocking: every wait of this class is its own bounded poll.
    m_fd = ::open(m_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        // A port the machine does not have stays unavailable; its users get -1 or 0.
        return;
    }
    termios tio{};
    if (tcgetattr(m_fd, &tio) == 0) {
        cfmakeraw(&tio);
        tio.c_cflag |= CLOCAL | CREAD;
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        tcsetattr(m_fd, TCSANOW, &tio);
    }
    setLineParameters(baudRate, parity, stopBits, dataBits, 0);
}

DDSCom::~DDSCom() {
    close();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

void DDSCom::attach(IAsynchIO*) {}

int DDSCom::setModemLine(int bit, bool on) {
    if (m_fd < 0) {
        return -1;
    }
    int bits = bit;
    return ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &bits) == 0 ? 0 : -1;
}

int DDSCom::setControlLine1(bool on) {
    return setModemLine(TIOCM_DTR, on);
}
int DDSCom::setControlLine2(bool on) {
    return setModemLine(TIOCM_RTS, on);
}

bool DDSCom::modemStatus(int bit) {
    int bits = 0;
    if (m_fd < 0 || ioctl(m_fd, TIOCMGET, &bits) != 0) {
        // Also a pseudo-terminal, which has no modem lines.
        ZEB_ASSERT_FAILED();
        return false;
    }
    return (bits & bit) != 0;
}

bool DDSCom::statusLine1() {
    return modemStatus(TIOCM_CTS);
}
bool DDSCom::statusLine2() {
    return modemStatus(TIOCM_DSR);
}
bool DDSCom::statusLine3() {
    return modemStatus(TIOCM_CAR);
}
bool DDSCom::statusLine4() {
    return modemStatus(TIOCM_RNG);
}

int DDSCom::setLineParameters(long baudRate, int parity, int stopBits, int dataBits, int) {
    if (m_fd < 0) {
        return -1;
    }
    termios tio{};
    if (tcgetattr(m_fd, &tio) != 0) {
        return -1;
    }
    const int parityCode = (parity >= 1 && parity <= 4) ? parity : 0;
    tio.c_cflag &= ~static_cast<tcflag_t>(PARENB | PARODD | CMSPAR | CSTOPB | CSIZE);
    tio.c_iflag &= ~static_cast<tcflag_t>(INPCK);
    switch (parityCode) {
    case 1: // odd
        tio.c_cflag |= PARENB | PARODD;
        break;
    case 2: // even
        tio.c_cflag |= PARENB;
        break;
    case 3: // mark
        tio.c_cflag |= PARENB | PARODD | CMSPAR;
        break;
    case 4: // space
        tio.c_cflag |= PARENB | CMSPAR;
        break;
    default:
        break;
    }
    if (parityCode != 0) {
        tio.c_iflag |= INPCK;
    }
    if (stopBits == 2) {
        tio.c_cflag |= CSTOPB;
    }
    switch (dataBits) {
    case 5:
        tio.c_cflag |= CS5;
        break;
    case 6:
        tio.c_cflag |= CS6;
        break;
    case 7:
        tio.c_cflag |= CS7;
        break;
    default:
        tio.c_cflag |= CS8;
        break;
    }
    speed_t speed = B9600;
    if (speedOf(baudRate, speed)) {
        cfsetispeed(&tio, speed);
        cfsetospeed(&tio, speed);
    } else {
        // A rate termios cannot express: the port keeps its rate.
        ZEB_ASSERT_VALUE(baudRate);
    }
    m_requested = tio;
    return tcsetattr(m_fd, TCSANOW, &tio) == 0 ? 0 : -1;
}

int DDSCom::write(const unsigned char* bytes, int count, int timeoutMs) {
    if (m_fd < 0 || bytes == nullptr || count < 0) {
        return -1;
    }
    if (count == 0) {
        return 0;
    }
    const long long deadline = monotonicMs() + (timeoutMs > 0 ? timeoutMs : 0);
    for (;;) {
        const ssize_t r = ::write(m_fd, bytes, static_cast<size_t>(count));
        if (r > 0) {
            return static_cast<int>(r);
        }
        if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            return -1;
        }
        const long long left = deadline - monotonicMs();
        if (left <= 0) {
            return 0;
        }
        // Wait for room instead of spinning; the time-out stays the same.
        pollfd p{m_fd, POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(left < 10 ? left : 10));
    }
}

int DDSCom::writeNoWait(const unsigned char* bytes, int count) {
    if (m_fd < 0 || bytes == nullptr || count <= 0) {
        return 0;
    }
    const ssize_t r = ::write(m_fd, bytes, static_cast<size_t>(count));
    return r < 0 ? 0 : static_cast<int>(r);
}

int DDSCom::readByte() {
    for (;;) {
        if (m_closing.load()) {
            return -1;
        }
        if (m_fd >= 0) {
            unsigned char b = 0;
            const ssize_t r = ::read(m_fd, &b, 1);
            if (r == 1) {
                return b;
            }
            pollfd p{m_fd, POLLIN, 0};
            ::poll(&p, 1, 10);
            if ((p.revents & (POLLHUP | POLLERR)) != 0 && (p.revents & POLLIN) == 0) {
                // The other end of a pseudo-terminal is gone; do not spin.
                ::usleep(10000);
            }
        } else {
            ::usleep(10000);
        }
    }
}

int DDSCom::read(unsigned char* buffer, int count, int) {
    if (m_fd < 0 || buffer == nullptr) {
        return -1;
    }
    if (count <= 0) {
        return 0;
    }
    const ssize_t r = ::read(m_fd, buffer, static_cast<size_t>(count));
    if (r < 0) {
        return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -1;
    }
    return static_cast<int>(r);
}

void DDSCom::readAndDiscard(unsigned char* buffer, int count) {
    (void)read(buffer, count, 0);
}

void DDSCom::close() {
    m_closing.store(true);
}
