#include <gtest/gtest.h>

#include <cstring>

#include "Base/ZEBBasic/Source/memory/BufferMemoryDevice.h"
#include "tests/support/AssertReportRecorder.h"

using zeb::memory::BufferMemoryDevice;

TEST(BufferMemoryDeviceTest, AccessInsideTheBanksWorksAndOutsideAssertsWithoutTouchingMemory) {
    zeb::test::AssertReportRecorder asserts;
    BufferMemoryDevice device(2, 100, nullptr);
    EXPECT_EQ(2, device.banks());
    EXPECT_EQ(100u, device.bankSize());

    unsigned char data[10];
    std::memset(data, 0xAB, sizeof data);
    EXPECT_TRUE(device.write(1, 90, data, 10));
    EXPECT_EQ(0, asserts.count());

    unsigned char probe[10] = {};
    EXPECT_TRUE(device.read(1, 90, probe, 10));
    EXPECT_EQ(0, std::memcmp(probe, data, 10));

    struct Case {
        int bank;
        unsigned position;
        int length;
    };
    const Case refused[] = {{1, 91, 10}, {2, 0, 1}, {-1, 0, 1}};
    unsigned char other[10];
    std::memset(other, 0x11, sizeof other);
    for (const Case& c : refused) {
        asserts.clear();
        EXPECT_FALSE(device.write(c.bank, c.position, other, c.length));
        EXPECT_FALSE(device.clear(c.bank, c.position, c.length));
        std::memset(probe, 0x5A, sizeof probe);
        EXPECT_FALSE(device.read(c.bank, c.position, probe, c.length));
        EXPECT_EQ(3, asserts.count()) << c.bank << "/" << c.position;
        EXPECT_EQ(0x5A, probe[0]) << "a refused read leaves the buffer alone";
    }
    // The refused writes and clears changed nothing.
    EXPECT_TRUE(device.read(1, 90, probe, 10));
    EXPECT_EQ(0, std::memcmp(probe, data, 10));

    EXPECT_TRUE(device.clear(1, 95, 5));
    EXPECT_TRUE(device.read(1, 90, probe, 10));
    EXPECT_EQ(0xAB, probe[4]);
    EXPECT_EQ(0, probe[5]);
    // A length of 0 copies nothing and is no error.
    EXPECT_TRUE(device.read(1, 100, probe, 0));
}

TEST(BufferMemoryDeviceTest, BanksOfAGivenBufferAreLaidOutOneAfterAnother) {
    unsigned char area[40] = {};
    {
        BufferMemoryDevice device(4, 10, area);
        const unsigned char value = 7;
        ASSERT_TRUE(device.write(2, 3, &value, 1));
    }
    // The given buffer is not the device's: it outlives it with the data in place.
    EXPECT_EQ(7, area[23]);
}
