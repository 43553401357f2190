#pragma once

#include <cstdint>
#include <string>

// Thin layer of plain operations on IPv4 socket handles under the framework's socket class.
// A handle is a 32-bit integer; -1 stands for none. Errors are reported only through the
// results.

struct SocketAddress {
    std::uint16_t port = 0; // host byte order
    std::string address;    // dotted IPv4 text
};

// A stream (TCP) or datagram (UDP) socket with broadcast and address reuse switched on;
// -1 on failure.
std::int32_t socketOpen(bool tcp);
// 0 on success.
int socketSetNonBlocking(std::int32_t handle);
// An address text that is not a dotted IPv4 address gives false without a network call.
bool socketConnect(std::int32_t handle, const SocketAddress& address);
bool socketBind(std::int32_t handle, const SocketAddress& address);
// Backlog of 1.
bool socketListen(std::int32_t handle);
// The new handle with the peer's port and address text, or -1.
std::int32_t socketAccept(std::int32_t handle, SocketAddress& peer);
// Results as the system calls give them (-1 on error). Sending on a connection the peer
// has closed gives -1; it never raises a signal.
int socketSend(std::int32_t handle, const void* bytes, int count);
int socketSendTo(std::int32_t handle, const void* bytes, int count, const SocketAddress& address);
int socketReceive(std::int32_t handle, void* buffer, int size);
int socketReceiveFrom(std::int32_t handle, void* buffer, int size, SocketAddress& sender);
// True when the handle became readable within the time-out.
bool socketWaitReadable(std::int32_t handle, int milliseconds);
// how: 0 receive, 1 send, 2 both.
bool socketShutdown(std::int32_t handle, int how);
bool socketClose(std::int32_t handle);
// The port the socket is bound to (host byte order), 0 when unknown.
std::uint16_t socketLocalPort(std::int32_t handle);
