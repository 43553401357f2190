#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>

#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBGeneral/Source/Exception/IExceptionHandler.h"
#include "Base/ZEBGeneral/Source/Exception/SafetyActuationConfiguration.h"
#include "Base/ZEBGeneral/Source/Exception/ThreadInfo.h"
#include "Base/ZEBGeneral/Source/OsShell.h"
#include "Base/ZEBGeneral/Source/Task.h"
#include "ZebGeneralTestSupport.h"

namespace {

using namespace std::chrono_literals;

class BodyTask : public Task {
public:
    BodyTask(const zeb::exception::ISafetyActuationConfiguration& config,
             zeb::exception::IExceptionHandler* handler, std::function<void()> body)
        : Task(handler, config, &zeb::hw::OsShell::instance()), m_body(std::move(body)) {}
    // Creates the thread the way deriving tasks do, without registering it yet.
    int createThread(const char* name, int priority) {
        return osShell()->createProcess(name, &Task::taskEntry, priority, 8192, this);
    }
    void run() override { m_body(); }

private:
    std::function<void()> m_body;
};

class RecordingHandler : public zeb::exception::IExceptionHandler {
public:
    void handleException(const zeb::exception::ThreadInfo& info, const std::exception& e) override {
        text = std::string(info.name().text()) + "|" + e.what();
        called.set_value();
    }
    void handleUnknownException(const zeb::exception::ThreadInfo& info) override {
        text = std::string(info.name().text()) + "|unknown";
        called.set_value();
    }
    std::string text;
    std::promise<void> called;
};

} // namespace

TEST(TaskTest, RegistersByThreadIndexAndSetsPriorityOnlyOnceRegistered) {
    prepareNode();
    zeb::exception::SafetyActuationConfiguration config(false, false);
    std::promise<void> ran;
    auto ranF = ran.get_future();
    auto* task = new BodyTask(config, nullptr, [&] { ran.set_value(); });
    const int index = task->createThread("TaskUnderTest", 10);
    ASSERT_GT(index, 0);
    EXPECT_EQ(task->processIndex(), 0u);
    task->setPriority(63); // not registered yet: nothing happens
    EXPECT_EQ(oshProcessPriorityBand(index), 0);
    EXPECT_EQ(task->mailbox().mailbox, nullptr);
    EXPECT_FALSE(task->isProtected());

    task->registerTask(static_cast<std::uint32_t>(index));
    EXPECT_EQ(findTask(static_cast<std::uint32_t>(index)), task);
    task->setPriority(63);
    EXPECT_EQ(oshProcessPriorityBand(index), oshPriorityBand(63));

    oshStartAllProcesses();
    EXPECT_EQ(ranF.wait_for(5s), std::future_status::ready);
}

TEST(TaskTest, LaterTaskUnderTheSameIndexReplacesTheFirst) {
    prepareNode();
    zeb::exception::SafetyActuationConfiguration config(false, false);
    auto* first = new BodyTask(config, nullptr, [] {});
    auto* second = new BodyTask(config, nullptr, [] {});
    first->registerTask(250);
    second->registerTask(250);
    EXPECT_EQ(findTask(250), second);
}

TEST(TaskTest, ProtectedTaskHandsItsErrorToTheHandlerWithTheThreadName) {
    prepareNode();
    zeb::exception::SafetyActuationConfiguration config(true, true);
    RecordingHandler handler;
    auto called = handler.called.get_future();
    auto* task = new BodyTask(config, &handler, [] { throw std::runtime_error("task failed"); });
    EXPECT_TRUE(task->isProtected());
    task->registerTask(static_cast<std::uint32_t>(task->createThread("GuardedTask", 10)));
    oshStartAllProcesses();
    ASSERT_EQ(called.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(handler.text, "GuardedTask|task failed");
}
