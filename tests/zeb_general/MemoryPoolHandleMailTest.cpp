#include "Base/ZEBGeneral/Source/ZEBMemoryPoolHandleMail.h"

#include <gtest/gtest.h>

#include "Base/ZEBBasic/Source/ZEBMemoryPool.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"

namespace {

TEST(MemoryPoolHandleMailTest, TheBufferTravelsWithoutItsData) {
    ZEBMemoryPoolHandle handle;
    ZEBMemoryPool::instance().allocate(handle, 3000);
    handle.buffer()[0] = 0x5A;

    ZEBMemoryPoolHandleMail out(handle);
    ZEBMail mail;
    out.toMail(mail);
    EXPECT_EQ(-29, mail.getMsgId());

    ZEBMemoryPoolHandleMail in;
    in.fromMail(mail);
    EXPECT_EQ(12, in.handle().sizeClass());
    EXPECT_EQ(handle.buffer(), in.handle().buffer());
    EXPECT_EQ(0x5A, in.handle().buffer()[0]);

    // The handle's own packing: 12 bytes, read back to the same buffer.
    unsigned char bytes[12];
    EXPECT_EQ(12, handle.pack(bytes, sizeof bytes, true));
    EXPECT_EQ(12, bytes[0]);
    ZEBMemoryPoolHandle back;
    EXPECT_EQ(12, back.pack(bytes, sizeof bytes, false));
    EXPECT_EQ(handle.buffer(), back.buffer());
    ZEBMemoryPool::instance().release(handle);
}

} // namespace
