#include <gtest/gtest.h>

#include "Base/ZEBBasic/Source/BitMask128.h"

TEST(BitMask128, ConstructionPlacesWords) {
    EXPECT_TRUE(BitMask128(5) == BitMask128(0, 5));
    EXPECT_FALSE(BitMask128(5, 0) == BitMask128(5));
    EXPECT_FALSE(BitMask128(5, 0) == BitMask128(0, 5));

    const BitMask128 m(0x1111111122222222ULL, 0x3333333344444444ULL);
    EXPECT_EQ(m.word(0), 0x22222222u);
    EXPECT_EQ(m.word(1), 0x11111111u);
    EXPECT_EQ(m.word(2), 0x44444444u);
    EXPECT_EQ(m.word(3), 0x33333333u);
    EXPECT_TRUE(BitMask128().isEmpty());
    EXPECT_FALSE(BitMask128(0x100000000ULL).isEmpty());
}

TEST(BitMask128, CombineAndTest) {
    BitMask128 a(1, 0x8000000000000000ULL);
    const BitMask128 b(2, 1);
    EXPECT_TRUE((a & b).isEmpty());
    a |= b;
    EXPECT_TRUE(a == BitMask128(3, 0x8000000000000001ULL));
    EXPECT_TRUE((a & b) == b);
}
