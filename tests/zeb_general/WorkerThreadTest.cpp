#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "Base/Hw/Posix/Mailbox.h"
#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/OwnNode.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/ZEBTimerMail.h"
#include "Base/ZEBGeneral/Source/mail/IPostOffice.h"
#include "Base/ZEBGeneral/Source/thread/ZEBWorkerThread.h"
#include "ThreadTestSupport.h"
#include "ZebGeneralTestSupport.h"

using namespace threadtest;
using zeb::thread::ZEBWorkerThread;

namespace {

struct WorkerThreadTest : ::testing::Test {
    void SetUp() override { prepareNode(); }
};

// Threads live until the program ends; the tests keep them on the heap.
ZEBWorkerThread& startedWorker(const char* name) {
    auto* worker = new ZEBWorkerThread(20, 16384, name);
    oshStartAllProcesses();
    return *worker;
}

} // namespace

TEST_F(WorkerThreadTest, RunsTheJobOnItsOwnThreadAndReportsItsCompletion) {
    auto* worker = new ZEBWorkerThread(20, 16384, "WorkerA");
    EXPECT_FALSE(worker->isCurrentThread()) << "before the loop has started";
    EXPECT_FALSE(worker->isBusy());
    EXPECT_EQ(worker->getName(), ZEBString("WorkerA"));
    worker->setPriority(33);
    EXPECT_EQ(worker->getPriority(), 33);
    oshStartAllProcesses();

    CompletionRecorder completions;
    std::atomic<bool> ranOnWorker{false};
    FunctionRunnable job([&] { ranOnWorker = worker->isCurrentThread(); });
    worker->execute(&job, &completions);
    ASSERT_TRUE(completions.waitForCount(1));
    EXPECT_TRUE(ranOnWorker);
    EXPECT_EQ(completions.snapshot()[0], &job);
    EXPECT_FALSE(worker->isBusy());
    EXPECT_FALSE(worker->isCurrentThread());

    // Without a dispatcher the job runs and nothing is reported.
    Gate done;
    FunctionRunnable silent([&] { done.open(); });
    worker->execute(&silent, nullptr);
    EXPECT_TRUE(done.wait());
    EXPECT_EQ(completions.snapshot().size(), 1u);
}

TEST_F(WorkerThreadTest, SecondHandOverWhileBusyIsRefusedAndTheFirstJobStillCompletes) {
    ZEBWorkerThread& worker = startedWorker("WorkerB");
    CompletionRecorder completions;
    Gate started, release;
    FunctionRunnable slow([&] {
        started.open();
        release.wait();
    });
    FunctionRunnable other([] {});
    worker.execute(&slow, &completions);
    ASSERT_TRUE(started.wait());
    EXPECT_TRUE(worker.isBusy());
    try {
        worker.execute(&other, &completions);
        FAIL() << "no exception";
    } catch (const zeb::exception::IllegalStateException& e) {
        EXPECT_STREQ(e.message(), "I'm busy");
    }
    release.open();
    ASSERT_TRUE(completions.waitForCount(1));
    EXPECT_EQ(completions.snapshot()[0], &slow);

    try {
        worker.execute(nullptr, &completions);
        FAIL() << "no exception";
    } catch (const zeb::assert::AssertNotNullFailure& e) {
        EXPECT_EQ(e.variableName(), "r");
    }
}

TEST_F(WorkerThreadTest, JobCannotChainItselfButItsCompletionHandlerCan) {
    ZEBWorkerThread& worker = startedWorker("WorkerC");
    CompletionRecorder completions;
    std::string insideError;
    FunctionRunnable second([] {});
    FunctionRunnable first([&] {
        try {
            worker.execute(&second, &completions);
        } catch (const zeb::exception::IllegalStateException& e) {
            insideError = e.message();
        }
    });
    // The report comes after the worker is idle again, so the next job is accepted there.
    std::atomic<bool> chained{false};
    completions.onCompletion = [&](const zeb::events::CompletionEvent& e) {
        if (e.getSubject() == &first) {
            worker.execute(&second, &completions);
            chained = true;
        }
    };
    worker.execute(&first, &completions);
    ASSERT_TRUE(completions.waitForCount(2));
    EXPECT_EQ(insideError, "I'm busy");
    EXPECT_TRUE(chained);
    auto subjects = completions.snapshot();
    EXPECT_EQ(subjects[0], &first);
    EXPECT_EQ(subjects[1], &second);
}

TEST_F(WorkerThreadTest, NamedWorkerSendsAndReceivesMailAsItsProcess) {
    const std::int32_t pid = knownTestProcessId(-5611);
    auto* worker = new ZEBWorkerThread(pid, 0, 20, 16384, 8, "MailWorker");
    oshStartAllProcesses();
    zeb::mail::IPostOffice* office = worker->getPostOffice();
    ASSERT_NE(office, nullptr);

    // Without a receiver the mail goes to the worker itself.
    ZEBTimerMail toSelf(5);
    office->sendMail(toSelf);
    CompletionRecorder completions;
    std::atomic<std::int32_t> received{0};
    ProcessIdent sender;
    FunctionRunnable reader([&] {
        ZEBMail mail;
        if (office->receiveMail(mail, 2000)) {
            ZEBTimerMail timerMail;
            timerMail.fromMail(mail);
            received = timerMail.timerId();
            sender = mail.getSender();
        }
    });
    worker->execute(&reader, &completions);
    ASSERT_TRUE(completions.waitForCount(1));
    EXPECT_EQ(received.load(), 5);
    EXPECT_EQ(sender.processId(), pid);

    // An anonymous worker has no mailbox to read.
    auto* anonymous = new ZEBWorkerThread(20, 16384, nullptr);
    EXPECT_EQ(anonymous->getName(), ZEBString("NoName"));
    ZEBMail mail;
    EXPECT_THROW(anonymous->getPostOffice()->tryReceiveMail(mail),
                 zeb::exception::NotSupportedOperationException);
}
