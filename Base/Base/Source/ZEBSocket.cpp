#include "Base/Base/Source/ZEBSocket.h"

#include <cerrno>
#include <string>

#include "Base/Hw/Posix/DDSocket.h"

namespace zeb::network {

namespace {
SocketAddress toDriver(const ZEBString& address, std::int32_t port) {
    SocketAddress out;
    out.port = static_cast<std::uint16_t>(port);
    out.address = address.text();
    return out;
}
} // namespace

ZEBSocket::ZEBSocket() : m_kind(-1), m_handle(kNoHandle) {}

ZEBSocket::ZEBSocket(std::int32_t kind) : m_kind(kind), m_handle(socketOpen(kind != kUdp)) {}

ZEBSocket::~ZEBSocket() {
    if (m_handle != kNoHandle) {
        socketShutdown(m_handle, 2);
        close();
    }
}

bool ZEBSocket::open(std::int32_t kind) {
    if (m_handle != kNoHandle) {
        return false;
    }
    m_handle = socketOpen(kind != kUdp);
    return m_handle != kNoHandle;
}

bool ZEBSocket::bind(const ZEBSocketAddress& address) {
    return socketBind(m_handle, toDriver(address.address(), address.port()));
}

bool ZEBSocket::bindPort(std::int32_t port) {
    return bind(ZEBSocketAddress(port));
}

bool ZEBSocket::connect(const ZEBString& address, std::int32_t port) {
    return socketConnect(m_handle, toDriver(address, port));
}

int ZEBSocket::send(const void* bytes, int length) {
    return socketSend(m_handle, bytes, length);
}

int ZEBSocket::sendTo(const void* bytes, int length, const ZEBSocketAddress& address) {
    return socketSendTo(m_handle, bytes, length, toDriver(address.address(), address.port()));
}

int ZEBSocket::receive(void* buffer, int size) {
    return socketReceive(m_handle, buffer, size);
}

int ZEBSocket::receiveFrom(void* buffer, int size, ZEBSocketAddress& sender) {
    SocketAddress from;
    const int n = socketReceiveFrom(m_handle, buffer, size, from);
    if (n >= 0) {
        sender.set(ZEBString(from.address.c_str()), from.port);
    }
    return n;
}

bool ZEBSocket::waitReadable(int milliseconds) {
    return socketWaitReadable(m_handle, milliseconds);
}

bool ZEBSocket::listen() {
    return socketListen(m_handle);
}

bool ZEBSocket::accept(ZEBSocket& connection, ZEBSocketAddress& peer) {
    SocketAddress from;
    const std::int32_t accepted = socketAccept(m_handle, from);
    if (accepted == kNoHandle) {
        return false;
    }
    if (connection.m_handle != kNoHandle) {
        socketClose(accepted);
        return false;
    }
    connection.m_handle = accepted;
    connection.m_kind = m_kind;
    peer.set(ZEBString(from.address.c_str()), from.port);
    return true;
}

bool ZEBSocket::setNonBlocking() {
    return socketSetNonBlocking(m_handle) == 0;
}

bool ZEBSocket::shutdown(int direction) {
    return socketShutdown(m_handle, direction);
}

bool ZEBSocket::close() {
    if (!socketClose(m_handle)) {
        return false;
    }
    m_handle = kNoHandle;
    return true;
}

int ZEBSocket::lastError() {
    return errno;
}

std::int32_t ZEBSocket::localPort() const {
    return socketLocalPort(m_handle);
}

} // namespace zeb::network
