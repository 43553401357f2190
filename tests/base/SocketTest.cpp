#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "Base/Base/Source/ZEBSocket.h"

using zeb::network::ZEBSocket;
using zeb::network::ZEBSocketAddress;

namespace {
// A TCP listener on a free loop-back port.
struct Listener {
    ZEBSocket socket{ZEBSocket::kTcp};
    std::int32_t port = 0;
    Listener() {
        if (socket.bind(ZEBSocketAddress("127.0.0.1", 0)) && socket.listen()) {
            port = socket.localPort();
        }
    }
};
} // namespace

TEST(SocketTest, OpenTwiceKeepsTheFirstHandleAndCloseTwiceFailsTheSecondTime) {
    ZEBSocket socket;
    EXPECT_EQ(socket.kind(), -1);
    EXPECT_EQ(socket.handle(), -1);
    ASSERT_TRUE(socket.open(ZEBSocket::kUdp));
    const std::int32_t handle = socket.handle();
    EXPECT_GE(handle, 0);
    // The kind field is left as the default constructor set it.
    EXPECT_EQ(socket.kind(), -1);
    EXPECT_FALSE(socket.open(ZEBSocket::kTcp));
    EXPECT_EQ(socket.handle(), handle);

    EXPECT_TRUE(socket.close());
    EXPECT_EQ(socket.handle(), -1);
    EXPECT_FALSE(socket.close());
}

TEST(SocketTest, AcceptedConnectionTakesTheListenersKindAndCarriesData) {
    Listener listener;
    ASSERT_NE(listener.port, 0);

    ZEBSocket client(ZEBSocket::kTcp);
    ASSERT_TRUE(client.connect(ZEBString("127.0.0.1"), listener.port));
    ASSERT_TRUE(listener.socket.waitReadable(3000));

    ZEBSocket connection;
    ZEBSocketAddress peer;
    ASSERT_TRUE(listener.socket.accept(connection, peer));
    EXPECT_EQ(connection.kind(), ZEBSocket::kTcp);
    EXPECT_STREQ(peer.address().text(), "127.0.0.1");
    EXPECT_NE(peer.port(), 0);

    ASSERT_EQ(client.send("ping", 4), 4);
    ASSERT_TRUE(connection.waitReadable(3000));
    char buffer[8] = {};
    EXPECT_EQ(connection.receive(buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer, 4), "ping");

    // The peer's close reads as readable with 0 bytes.
    EXPECT_TRUE(client.shutdown(2));
    EXPECT_TRUE(client.close());
    ASSERT_TRUE(connection.waitReadable(3000));
    EXPECT_EQ(connection.receive(buffer, sizeof buffer), 0);
}

TEST(SocketTest, AcceptIntoAnOccupiedConnectionFailsAndLeavesItAlone) {
    Listener listener;
    ASSERT_NE(listener.port, 0);
    ZEBSocket client(ZEBSocket::kTcp);
    ASSERT_TRUE(client.connect(ZEBString("127.0.0.1"), listener.port));
    ASSERT_TRUE(listener.socket.waitReadable(3000));

    ZEBSocket occupied(ZEBSocket::kUdp);
    const std::int32_t handle = occupied.handle();
    ASSERT_GE(handle, 0);
    ZEBSocketAddress peer("1.2.3.4", 7);
    EXPECT_FALSE(listener.socket.accept(occupied, peer));
    EXPECT_EQ(occupied.handle(), handle);
    EXPECT_EQ(occupied.kind(), ZEBSocket::kUdp);
    EXPECT_STREQ(peer.address().text(), "1.2.3.4");
    // The connection that could not be handed over was closed: the client sees its end.
    ASSERT_TRUE(client.waitReadable(3000));
    char byte = 0;
    EXPECT_LE(client.receive(&byte, 1), 0);
}

TEST(SocketTest, WaitReadableWithZeroTimeOutReturnsAtOnce) {
    ZEBSocket socket(ZEBSocket::kUdp);
    ASSERT_TRUE(socket.bind(ZEBSocketAddress("127.0.0.1", 0)));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(socket.waitReadable(0));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

TEST(SocketTest, DatagramsNameTheirSender) {
    ZEBSocket receiver(ZEBSocket::kUdp);
    ASSERT_TRUE(receiver.bind(ZEBSocketAddress("127.0.0.1", 0)));
    ZEBSocket sender(ZEBSocket::kUdp);
    ASSERT_TRUE(sender.bind(ZEBSocketAddress("127.0.0.1", 0)));

    ASSERT_EQ(sender.sendTo("abc", 3, ZEBSocketAddress("127.0.0.1", receiver.localPort())), 3);
    ASSERT_TRUE(receiver.waitReadable(3000));
    char buffer[8] = {};
    ZEBSocketAddress from;
    EXPECT_EQ(receiver.receiveFrom(buffer, sizeof buffer, from), 3);
    EXPECT_EQ(from.port(), sender.localPort());
    EXPECT_STREQ(from.address().text(), "127.0.0.1");
    // A name is not an address: no look-up is made.
    ZEBSocket tcp(ZEBSocket::kTcp);
    EXPECT_FALSE(tcp.connect(ZEBString("localhost"), 1));
}

TEST(SocketTest, OperationsOnAClosedSocketFail) {
    ZEBSocket socket;
    EXPECT_FALSE(socket.bindPort(0));
    EXPECT_FALSE(socket.listen());
    EXPECT_EQ(socket.send("x", 1), -1);
    EXPECT_FALSE(socket.setNonBlocking());
    EXPECT_NE(ZEBSocket::lastError(), 0);
}
