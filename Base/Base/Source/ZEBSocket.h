#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/ZEBString.h"

namespace zeb::network {

// An IPv4 end point as the socket wrapper takes and fills it: a port (host byte order, used
// as 16 bits) and a dotted address text. There is no name resolution.
class ZEBSocketAddress {
public:
    // The any-address "0.0.0.0" with port 0.
    ZEBSocketAddress() : m_port(0), m_address("0.0.0.0") {}
    explicit ZEBSocketAddress(std::int32_t port) : m_port(port), m_address("0.0.0.0") {}
    ZEBSocketAddress(const ZEBString& address, std::int32_t port) : m_port(port), m_address(address) {}
    ZEBSocketAddress(const char* address, std::int32_t port) : m_port(port), m_address(address) {}

    std::int32_t port() const { return m_port; }
    const ZEBString& address() const { return m_address; }
    void set(const ZEBString& address, std::int32_t port) {
        m_address = address;
        m_port = port;
    }

private:
    std::int32_t m_port;
    ZEBString m_address;
};

// One TCP or UDP socket handle. Every operation is a thin call of the platform's socket
// layer; the object keeps the handle and the kind. Nothing throws or reports by itself: the
// cause of a failure is read with lastError().
class ZEBSocket {
public:
    static constexpr std::int32_t kUdp = 0;
    static constexpr std::int32_t kTcp = 1;
    static constexpr std::int32_t kNoHandle = -1;

    // Kind -1, no socket.
    ZEBSocket();
    // Stores the kind and creates a socket of it at once (kind 0 UDP, any other TCP); the
    // handle stays -1 when creation fails.
    explicit ZEBSocket(std::int32_t kind);
    // Shuts both directions down (failures ignored) and closes.
    virtual ~ZEBSocket();
    ZEBSocket(const ZEBSocket&) = delete;
    ZEBSocket& operator=(const ZEBSocket&) = delete;

    // Creates a socket of the kind when none is held (the stored kind is not changed);
    // false and nothing changed when a socket is held already.
    bool open(std::int32_t kind);
    bool bind(const ZEBSocketAddress& address);
    // Binds to "0.0.0.0" and the port.
    bool bindPort(std::int32_t port);
    bool connect(const ZEBString& address, std::int32_t port);
    // Bytes sent, -1 on error.
    int send(const void* bytes, int length);
    int sendTo(const void* bytes, int length, const ZEBSocketAddress& address);
    // Bytes received, 0 when the peer closed, -1 on error.
    int receive(void* buffer, int size);
    // Fills the sender's port and dotted address.
    int receiveFrom(void* buffer, int size, ZEBSocketAddress& sender);
    // True when the socket became readable (data, a connection to accept, the peer's close)
    // within the time-out.
    bool waitReadable(int milliseconds);
    // Backlog of one pending connection.
    bool listen();
    // Hands one pending connection to `connection` (which then takes this socket's kind)
    // and fills the peer's address. False when accept fails or `connection` holds a socket
    // already; such an accepted connection is closed at once, so the peer sees it end
    // instead of waiting on a handle nobody owns.
    bool accept(ZEBSocket& connection, ZEBSocketAddress& peer);
    bool setNonBlocking();
    // direction: 0 receive, 1 send, 2 both.
    bool shutdown(int direction);
    // On success the handle becomes -1; on failure it stays.
    bool close();
    // errno of the calling thread.
    static int lastError();

    std::int32_t kind() const { return m_kind; }
    std::int32_t handle() const { return m_handle; }
    bool isOpen() const { return m_handle != kNoHandle; }
    // The port the socket is bound to, 0 when unknown (useful after binding port 0).
    std::int32_t localPort() const;

private:
    std::int32_t m_kind;
    std::int32_t m_handle;
};

} // namespace zeb::network
