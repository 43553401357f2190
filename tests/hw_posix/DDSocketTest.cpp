#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <sys/socket.h>

#include "Base/Hw/Posix/DDSocket.h"

namespace {
// Binds to an ephemeral loopback port and reports it.
SocketAddress bindLoopback(std::int32_t handle) {
    SocketAddress any{0, "127.0.0.1"};
    EXPECT_TRUE(socketBind(handle, any));
    return SocketAddress{socketLocalPort(handle), "127.0.0.1"};
}
} // namespace

TEST(DDSocket, UdpOnLoopbackReportsTheSender) {
    const std::int32_t receiver = socketOpen(false);
    const std::int32_t sender = socketOpen(false);
    ASSERT_GE(receiver, 0);
    ASSERT_GE(sender, 0);
    int broadcast = 0;
    socklen_t length = sizeof broadcast;
    ASSERT_EQ(getsockopt(sender, SOL_SOCKET, SO_BROADCAST, &broadcast, &length), 0);
    EXPECT_NE(broadcast, 0);

    const SocketAddress to = bindLoopback(receiver);
    const SocketAddress from = bindLoopback(sender);
    ASSERT_NE(to.port, 0);
    EXPECT_EQ(socketSendTo(sender, "datagram", 8, to), 8);
    ASSERT_TRUE(socketWaitReadable(receiver, 2000));
    char buffer[32] = {};
    SocketAddress seen;
    EXPECT_EQ(socketReceiveFrom(receiver, buffer, sizeof buffer, seen), 8);
    EXPECT_EQ(std::string(buffer, 8), "datagram");
    EXPECT_EQ(seen.address, "127.0.0.1");
    EXPECT_EQ(seen.port, from.port);

    EXPECT_TRUE(socketClose(receiver));
    EXPECT_TRUE(socketClose(sender));
}

TEST(DDSocket, TcpOnLoopbackAcceptsWithPeerAddress) {
    const std::int32_t listener = socketOpen(true);
    ASSERT_GE(listener, 0);
    const SocketAddress server = bindLoopback(listener);
    ASSERT_TRUE(socketListen(listener));

    const std::int32_t client = socketOpen(true);
    ASSERT_TRUE(socketConnect(client, server));
    ASSERT_TRUE(socketWaitReadable(listener, 2000));
    SocketAddress peer;
    const std::int32_t served = socketAccept(listener, peer);
    ASSERT_GE(served, 0);
    EXPECT_EQ(peer.address, "127.0.0.1");
    EXPECT_EQ(peer.port, socketLocalPort(client));

    EXPECT_EQ(socketSend(client, "hello", 5), 5);
    ASSERT_TRUE(socketWaitReadable(served, 2000));
    char buffer[16] = {};
    EXPECT_EQ(socketReceive(served, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "hello");

    // The peer's end of the stream shows as readable with nothing to read; sending into a
    // closed connection fails without ending the program.
    EXPECT_TRUE(socketShutdown(client, 2));
    ASSERT_TRUE(socketWaitReadable(served, 2000));
    EXPECT_EQ(socketReceive(served, buffer, sizeof buffer), 0);
    EXPECT_TRUE(socketClose(client));
    int result = 0;
    for (int i = 0; i < 100 && result >= 0; ++i) {
        result = socketSend(served, "x", 1);
    }
    EXPECT_LT(result, 0);
    socketClose(served);
    socketClose(listener);
}

TEST(DDSocket, WaitReadableTimesOutAndNonBlockingReceiveReturns) {
    const std::int32_t s = socketOpen(false);
    bindLoopback(s);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(socketWaitReadable(s, 300));
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    EXPECT_GE(elapsed, 290);
    EXPECT_EQ(socketSetNonBlocking(s), 0);
    char buffer[4];
    EXPECT_EQ(socketReceive(s, buffer, sizeof buffer), -1);
    socketClose(s);
}

TEST(DDSocket, BadAddressTextsAndHandlesFail) {
    const std::int32_t s = socketOpen(true);
    EXPECT_FALSE(socketConnect(s, SocketAddress{80, "not-an-address"}));
    EXPECT_FALSE(socketBind(s, SocketAddress{0, "300.1.1.1"}));
    EXPECT_EQ(socketSendTo(s, "x", 1, SocketAddress{9, ""}), -1);
    socketClose(s);
    EXPECT_FALSE(socketClose(-1));
    SocketAddress peer;
    EXPECT_EQ(socketAccept(-1, peer), -1);
    EXPECT_EQ(socketSetNonBlocking(-1), -1);
}
