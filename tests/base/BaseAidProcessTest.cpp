#include <gtest/gtest.h>

#include <string>

#include "Base/Base/Source/BaseAidProcess.h"
#include "Base/Base/Source/ModuleInfo.h"
#include "Base/ZEBGeneral/Source/BaseProcessTable.h"
#include "Base/ZEBGeneral/Source/ConsoleCommandMail.h"
#include "Base/ZEBGeneral/Source/DataBaseItemIds.h"
#include "Base/ZEBGeneral/Source/IZEBDataBase.h"
#include "Base/ZEBGeneral/Source/ProcessMap.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "tests/base/ConsoleNodeFixture.h"
#include "tests/support/AssertReportRecorder.h"

namespace {

constexpr std::int32_t kGuiProcessOfDisplay = -4; // kind 1
constexpr std::int32_t kAidProcessOfBoom = -77;   // kind 0
constexpr std::int32_t kUnknownProcess = -5555;

class BaseAidProcessTest : public zeb::test::ConsoleNode {
protected:
    void SetUp() override {
        ConsoleNode::SetUp();
        if (ProcessMap::instance()->nodeKindOf(kGuiProcessOfDisplay) == -1) {
            registerBaseProcessIds();
        }
        static BaseAidProcess* aid = new BaseAidProcess();
        m_aid = aid;
        IZEBDataBase().setLong(DBI_CONSOLE_CMD_STATUS, 0, 0);
    }

    void deliver(const char* line, std::int32_t sender,
                 std::int32_t messageId = ConsoleCommandMail::kMessageId) {
        ZEBMail mail(sender, 0);
        ConsoleCommandMail message(line);
        message.toMail(mail);
        mail.setMsgId(messageId);
        m_aid->handleMail(mail);
    }
    std::int32_t status() {
        bool ok = false;
        return IZEBDataBase().getLong(DBI_CONSOLE_CMD_STATUS, 0, ok);
    }

    BaseAidProcess* m_aid = nullptr;
};

} // namespace

TEST_F(BaseAidProcessTest, ConsoleMailsOfADisplayRunAndSetTheStatus) {
    EXPECT_STREQ(m_aid->name().text(), "BaseAidProcess");
    deliver("storage DI_2", kGuiProcessOfDisplay);
    EXPECT_EQ(status(), BaseAidProcess::kStatusRan);
    EXPECT_EQ(m_console->currentModule(), hwUnitOfNodeName("DI_2"));

    // No command matched: status 2 and, without echo, nothing on the console.
    m_out.clear();
    deliver("nosuchcommand 1 2", kGuiProcessOfDisplay);
    EXPECT_EQ(status(), BaseAidProcess::kStatusUnknown);
    EXPECT_EQ(m_out.text(), "");

    // A failing command still ran: its own text and status 1.
    deliver("type", kGuiProcessOfDisplay);
    EXPECT_EQ(status(), BaseAidProcess::kStatusRan);
    EXPECT_EQ(m_out.text(), "No file name\n");

    // Two in a row: the second result stays.
    deliver("nosuchcommand", kGuiProcessOfDisplay);
    deliver("storage BO_1", kGuiProcessOfDisplay);
    EXPECT_EQ(status(), BaseAidProcess::kStatusRan);
    EXPECT_EQ(m_console->currentModule(), ownHwUnitNo());
}

TEST_F(BaseAidProcessTest, OnlyDisplayProcessesMayRunLines) {
    zeb::test::AssertReportRecorder asserts;
    for (const std::int32_t sender : {kAidProcessOfBoom, kUnknownProcess, std::int32_t{-2}}) {
        SCOPED_TRACE(sender);
        const int before = asserts.count();
        deliver("storage DI_2", sender);
        EXPECT_EQ(status(), 0);
        EXPECT_EQ(m_console->currentModule(), ownHwUnitNo());
        EXPECT_EQ(asserts.count(), before + 1);
    }
    // Other mails are ignored, whoever sends them.
    deliver("storage DI_2", kGuiProcessOfDisplay, -2);
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(m_console->currentModule(), ownHwUnitNo());
    EXPECT_EQ(ConsoleCommander::historyCount(), 0);
}

TEST(ConsoleCommandMailTest, LineTravelsAndIsCutToTheBody) {
    ZEBMail mail;
    ConsoleCommandMail("storage DI_2").toMail(mail);
    EXPECT_EQ(mail.getMsgId(), -140);
    ConsoleCommandMail back;
    back.fromMail(mail);
    EXPECT_STREQ(back.text().text(), "storage DI_2");

    const std::string longLine(400, 'x');
    ConsoleCommandMail(longLine.c_str()).toMail(mail);
    back.fromMail(mail);
    EXPECT_EQ(back.text().toStdString(), longLine.substr(0, ZEBMail::kBodySize - 1));
}
