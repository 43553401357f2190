#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/Crc16.h"
#include "Base/ZEBBasic/Source/ZEBByteStuffer.h"
#include "tests/support/AssertReportRecorder.h"

using Bytes = std::vector<unsigned char>;

namespace {
Bytes stuffed(const Bytes& payload, int frameSize, int& result) {
    Bytes frame(static_cast<size_t>(frameSize > 0 ? frameSize : 1), 0xEE);
    result = stuff(payload.data(), static_cast<int>(payload.size()), frame.data(), frameSize);
    if (result > 0) {
        frame.resize(static_cast<size_t>(result));
    }
    return frame;
}
} // namespace

TEST(ByteStuffer, StuffTable) {
    struct Case {
        Bytes payload;
        int frameSize;
        int expectedLength;
        Bytes expectedFrame;
    };
    const std::vector<Case> cases = {
        {{0x41, 0x01, 0x42}, 64, 6, {0x01, 0x41, 0x10, 0x01, 0x42, 0x17}},
        {{}, 64, 2, {0x01, 0x17}},
        {{0x2B}, 64, 4, {0x01, 0x10, 0x2B, 0x17}},
        {{0x2B}, 3, -1, {}},
        {{0x10, 0x17}, 64, 6, {0x01, 0x10, 0x10, 0x10, 0x17, 0x17}},
        {{0x41, 0x42}, 4, 4, {0x01, 0x41, 0x42, 0x17}}, // exactly fits
        {{0x41, 0x42}, 3, -1, {}},                      // end marker does not fit
        {{}, 1, -1, {}},
    };
    for (const auto& c : cases) {
        int result = 0;
        Bytes frame = stuffed(c.payload, c.frameSize, result);
        EXPECT_EQ(result, c.expectedLength);
        if (c.expectedLength > 0) {
            EXPECT_EQ(frame, c.expectedFrame);
        }
    }
}

TEST(ByteStuffer, UnstuffFindsEndAndRest) {
    const Bytes frame = {0x01, 0x10, 0x17, 0x17, 0xAA};
    unsigned char payload[8] = {};
    char* rest = nullptr;
    EXPECT_EQ(unstuff(frame.data(), static_cast<int>(frame.size()), payload, &rest), 1);
    EXPECT_EQ(payload[0], 0x17);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(rest), frame.data() + 4);
}

TEST(ByteStuffer, UnstuffWithoutEndLeavesRest) {
    char marker = 0;
    char* rest = &marker;
    unsigned char payload[8] = {};
    const Bytes noEnd = {0x01, 0x41, 0x42};
    EXPECT_EQ(unstuff(noEnd.data(), 3, payload, &rest), 0);
    EXPECT_EQ(rest, &marker);
    // An escape as the last byte in range must not pull in the byte after the range.
    const Bytes escapeLast = {0x01, 0x41, 0x10, 0x17};
    EXPECT_EQ(unstuff(escapeLast.data(), 3, payload, &rest), 0);
    EXPECT_EQ(rest, &marker);
}

TEST(ByteStuffer, UnstuffRejectsMissingStart) {
    zeb::test::AssertReportRecorder asserts;
    const Bytes frame = {0x41, 0x17};
    unsigned char payload[4] = {};
    char* rest = nullptr;
    EXPECT_EQ(unstuff(frame.data(), 2, payload, &rest), -1);
    EXPECT_EQ(asserts.count(), 1);
}

TEST(ByteStuffer, RoundTripOfEveryByteValue) {
    Bytes payload;
    for (int i = 0; i < 256; ++i) {
        payload.push_back(static_cast<unsigned char>(i));
    }
    int length = 0;
    Bytes frame = stuffed(payload, 600, length);
    ASSERT_EQ(length, 2 + 256 + 4);
    Bytes back(payload.size() + 8);
    char* rest = nullptr;
    ASSERT_EQ(unstuff(frame.data(), length, back.data(), &rest), 256);
    back.resize(256);
    EXPECT_EQ(back, payload);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(rest), frame.data() + length);
}

TEST(Crc16, CheckValuesAndRunningForm) {
    const std::string digits = "123456789";
    EXPECT_EQ(crc16(digits.data(), 9), 0x31C3);
    EXPECT_EQ(crc16(digits.data(), 0), 0);
    const unsigned char a = 'A';
    EXPECT_EQ(crc16(&a, 1), 0x58E5);

    Crc16 running;
    running.update(digits.data(), 4);
    EXPECT_EQ(running.update(digits.data() + 4, 5), 0x31C3);
    EXPECT_EQ(running.value(), 0x31C3);
    running.reset();
    EXPECT_EQ(running.value(), 0);
}
