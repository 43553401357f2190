#include "Base/Hw/Posix/DDSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
bool toSockaddr(const SocketAddress& address, sockaddr_in& out) {
    out = sockaddr_in{};
    out.sin_family = AF_INET;
    out.sin_port = htons(address.port);
    // inet_pton, not inet_addr: the latter cannot tell 255.255.255.255 from a bad text.
    return inet_pton(AF_INET, address.address.c_str(), &out.sin_addr) == 1;
}

void fromSockaddr(const sockaddr_in& in, SocketAddress& out) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
    out.address = text;
    out.port = ntohs(in.sin_port);
}
} // namespace

std::int32_t socketOpen(bool tcp) {
    const int fd =
        ::socket(AF_INET, (tcp ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, tcp ? IPPROTO_TCP : IPPROTO_UDP);
    if (fd < 0) {
        return -1;
    }
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    return fd;
}

int socketSetNonBlocking(std::int32_t handle) {
    const int flags = fcntl(handle, F_GETFL, 0);
    if (flags < 0) {
        return -1;
    }
    return fcntl(handle, F_SETFL, flags | O_NONBLOCK) < 0 ? -1 : 0;
}

bool socketConnect(std::int32_t handle, const SocketAddress& address) {
    sockaddr_in sa{};
    if (!toSockaddr(address, sa)) {
        return false;
    }
    return ::connect(handle, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0;
}

bool socketBind(std::int32_t handle, const SocketAddress& address) {
    sockaddr_in sa{};
    if (!toSockaddr(address, sa)) {
        return false;
    }
    return ::bind(handle, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0;
}

bool socketListen(std::int32_t handle) {
    return ::listen(handle, 1) == 0;
}

std::int32_t socketAccept(std::int32_t handle, SocketAddress& peer) {
    sockaddr_in sa{};
    socklen_t length = sizeof sa;
    const int fd = ::accept4(handle, reinterpret_cast<sockaddr*>(&sa), &length, SOCK_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    fromSockaddr(sa, peer);
    return fd;
}

int socketSend(std::int32_t handle, const void* bytes, int count) {
    if (count < 0) {
        return -1;
    }
    return static_cast<int>(::send(handle, bytes, static_cast<size_t>(count), MSG_NOSIGNAL));
}

int socketSendTo(std::int32_t handle, const void* bytes, int count, const SocketAddress& address) {
    sockaddr_in sa{};
    if (count < 0 || !toSockaddr(address, sa)) {
        return -1;
    }
    return static_cast<int>(::sendto(handle, bytes, static_cast<size_t>(count), MSG_NOSIGNAL,
                                     reinterpret_cast<const sockaddr*>(&sa), sizeof sa));
}

int socketReceive(std::int32_t handle, void* buffer, int size) {
    if (size < 0) {
        return -1;
    }
    return static_cast<int>(::recv(handle, buffer, static_cast<size_t>(size), 0));
}

int socketReceiveFrom(std::int32_t handle, void* buffer, int size, SocketAddress& sender) {
    if (size < 0) {
        return -1;
    }
    sockaddr_in sa{};
    socklen_t length = sizeof sa;
    const ssize_t r =
        ::recvfrom(handle, buffer, static_cast<size_t>(size), 0, reinterpret_cast<sockaddr*>(&sa), &length);
    if (r >= 0) {
        fromSockaddr(sa, sender);
    }
    return static_cast<int>(r);
}

bool socketWaitReadable(std::int32_t handle, int milliseconds) {
    pollfd p{handle, POLLIN, 0};
    int r = 0;
    do {
        r = ::poll(&p, 1, milliseconds < 0 ? 0 : milliseconds);
    } while (r < 0 && errno == EINTR);
    return r > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

bool socketShutdown(std::int32_t handle, int how) {
    const int mode = how == 0 ? SHUT_RD : how == 1 ? SHUT_WR : SHUT_RDWR;
    return ::shutdown(handle, mode) == 0;
}

bool socketClose(std::int32_t handle) {
    return handle >= 0 && ::close(handle) == 0;
}

std::uint16_t socketLocalPort(std::int32_t handle) {
    sockaddr_in sa{};
    socklen_t length = sizeof sa;
    if (::getsockname(handle, reinterpret_cast<sockaddr*>(&sa), &length) != 0) {
        return 0;
    }
    return ntohs(sa.sin_port);
}
