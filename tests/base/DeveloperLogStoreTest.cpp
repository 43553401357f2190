#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Base/Base/Source/DeveloperLogStore.h"
#include "Base/Hw/Posix/Mailbox.h"
#include "Base/ZEBBasic/Source/DeveloperLog.h"
#include "Base/ZEBBasic/Source/ZEBMemoryPool.h"
#include "Base/ZEBGeneral/Source/BaseProcessTable.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/OwnNode.h"
#include "Base/ZEBGeneral/Source/ProcessMap.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/ZEBMemoryPoolHandleMail.h"
#include "tests/support/AssertReportRecorder.h"
#include "tests/support/OsShellForTests.h"

namespace {

constexpr std::int32_t kDevLogProcess = -4242;

std::uint32_t little32(const unsigned char* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

class DeveloperLogStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        zeb::test::ensureOsShell();
        zeb::developerlog::resetForTest();
        zeb::developerlog::resetStoreForTest();
        ProcessMap* processes = ProcessMap::instance();
        if (!processes->isKnown(-57, ownNodeNumber())) {
            registerBaseProcessIds();
        }
        if (!processes->isKnown(kDevLogProcess, ownNodeNumber())) {
            processes->add(ProcessMapEntry(kDevLogProcess, 0, "DevLogTest_A"));
        }
        oshCreateMailbox(m_mailbox, ZEBMail::mailSize(), 20, "DevLogTestMbx");
        m_target = ProcessIdent(kDevLogProcess, 0, ownNodeNumber());
        MailServer::instance()->registerMailBox(m_target, m_mailbox);
    }
    void TearDown() override {
        zeb::developerlog::resetForTest();
        zeb::developerlog::resetStoreForTest();
        MailServer::instance()->resetForTest();
    }
    // The next entry's block (bounded wait); empty when none came.
    std::string nextText(std::int32_t* value = nullptr) {
        ZEBMail mail;
        if (!oshReceiveMailTimeout(m_mailbox, mail.image(), 2000)) {
            return "<none>";
        }
        EXPECT_EQ(mail.getMsgId(), ZEBMemoryPoolHandleMail::kMessageId);
        ZEBMemoryPoolHandleMail message;
        message.fromMail(mail);
        ZEBMemoryPoolHandle handle = message.handle();
        const unsigned char* block = handle.buffer();
        std::string text(reinterpret_cast<const char*>(block));
        if (value != nullptr) {
            *value = static_cast<std::int32_t>(little32(block + DeveloperLogStore::kValueOffset));
        }
        ZEBMemoryPool::instance().release(handle);
        return text;
    }

    OSH_Mailbox m_mailbox{};
    ProcessIdent m_target;
};

} // namespace

TEST(DeveloperLogBlock, LayoutAndTextLimit) {
    zeb::test::AssertReportRecorder asserts;
    const struct {
        std::size_t length;
        std::size_t kept;
        int asserts;
    } cases[] = {{0, 0, 0}, {499, 499, 0}, {500, 500, 1}, {600, 500, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const int before = asserts.count();
        unsigned char block[DeveloperLogStore::kBlockSize];
        std::memset(block, 0xAA, sizeof block);
        const std::string text(c.length, 't');
        DeveloperLogStore::fillBlock(block, ZEBString(text.c_str()), -2, 0x01020304u, "2024-05-31 12:30:00");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(block)), text.substr(0, c.kept));
        EXPECT_EQ(block[500], 0);
        EXPECT_STREQ(reinterpret_cast<const char*>(block + 501), "2024-05-31 12:30:00");
        EXPECT_EQ(block[535], 0);
        EXPECT_EQ(little32(block + 536), 0xFFFFFFFEu);
        EXPECT_EQ(little32(block + 540), 0x01020304u);
        EXPECT_EQ(asserts.count() - before, c.asserts);
    }
}

TEST_F(DeveloperLogStoreTest, EarlyEntriesArriveInOrderAtInstallation) {
    writeDeveloperLog(ZEBString("first"), 1);
    writeDeveloperLogKind1(ZEBString("second"), 2);
    installDeveloperLogStore(m_target);
    writeDeveloperLog(ZEBString("third"), 3);
    std::int32_t value = 0;
    EXPECT_EQ(nextText(&value), "first");
    EXPECT_EQ(value, 1);
    EXPECT_EQ(nextText(&value), "second");
    EXPECT_EQ(value, 2);
    EXPECT_EQ(nextText(&value), "third");
    EXPECT_EQ(value, 3);
}

TEST_F(DeveloperLogStoreTest, ATargetOfNoProcessSendsNothingAndASecondInstallChangesNothing) {
    zeb::test::AssertReportRecorder asserts;
    installDeveloperLogStore(ProcessIdent(-2, 0, ownNodeNumber()));
    installDeveloperLogStore(m_target);
    EXPECT_EQ(asserts.count(), 1);
    writeDeveloperLog(ZEBString("dropped"), 1);
    ZEBMail mail;
    EXPECT_FALSE(oshTryReceiveMail(m_mailbox, mail.image()));
}
