#include <gtest/gtest.h>

#include <cstring>

#include "Base/ZEBGeneral/Source/LoadSaveMail.h"
#include "Base/ZEBGeneral/Source/ZEBFileInfo.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"

TEST(LoadSaveMailTest, RoundTripThroughTheMail) {
    LoadSaveMail out;
    EXPECT_EQ(out.messageId(), -12);
    EXPECT_EQ(out.requester().process.processId(), -2);
    LoadSaveMail::Requester requester;
    requester.process = ProcessIdent(40, 1, 3);
    requester.first = 7;
    out.setRequest(5, 1, requester, ZEBFileInfo(FT_DISK, DP_DATA, ZEBString("LOGS\\A.TXT"), FF_U8, false));
    out.setRequest(5, 2, ZEBFileInfo(FT_RAM, DP_NONE, ZEBString("B."), FF_UC, false), 9);
    ZEBMail mail;
    out.toMail(mail);

    // Body: operation, status, kind, requester (3 + 2 values), second then first descriptor.
    const std::uint8_t* body = mail.body();
    std::int32_t word = 0;
    std::memcpy(&word, body, 4);
    EXPECT_EQ(word, 5);
    std::memcpy(&word, body + 8, 4);
    EXPECT_EQ(word, 9);
    std::memcpy(&word, body + 32, 4);
    EXPECT_EQ(word, FT_RAM);
    EXPECT_STREQ(reinterpret_cast<const char*>(body + 44), "B.");

    LoadSaveMail in;
    in.fromMail(mail);
    EXPECT_EQ(in.operation(), 5);
    EXPECT_EQ(in.status(), 2);
    EXPECT_EQ(in.kind(), 9);
    EXPECT_EQ(in.requester().process, ProcessIdent(40, 1, 3));
    EXPECT_EQ(in.requester().first, 7);
    EXPECT_STREQ(in.first().name().text(), "LOGS\\A.TXT");
    EXPECT_EQ(in.first().diskPath(), DP_DATA);
    EXPECT_EQ(in.first().format(), FF_U8);
    EXPECT_STREQ(in.second().name().text(), "B.");
    EXPECT_EQ(in.second().medium(), FT_RAM);
}

TEST(LoadSaveMailTest, DescriptorByteImage) {
    ZEBFileInfo info(FT_DISK, DP_MAIN, ZEBString("A.TXT"), FF_UC, false);
    unsigned char buffer[32] = {};
    EXPECT_EQ(info.pack(buffer, sizeof buffer, true), 18);
    const unsigned char expected[18] = {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 'A', '.', 'T', 'X', 'T', 0};
    EXPECT_EQ(std::memcmp(buffer, expected, sizeof expected), 0);
    ZEBFileInfo back;
    EXPECT_EQ(back.pack(buffer, sizeof buffer, false), 18);
    EXPECT_STREQ(back.name().text(), "A.TXT");
    EXPECT_EQ(back.format(), FF_UC);
    // A name without its zero inside the buffer is refused.
    EXPECT_LT(back.pack(buffer, 15, false), 18);
}
