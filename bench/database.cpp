// Item reads and writes per second through the database handle, and the time from a write
// to the subscriber's change order in its mailbox.
#include <benchmark/benchmark.h>

#include <memory>

#include "Base/Base/Source/DbParamOrder.h"
#include "Base/Hw/Posix/Mailbox.h"
#include "Base/ZEBBasic/Source/memory/BufferMemoryDevice.h"
#include "Base/ZEBGeneral/Source/BaseProcessTable.h"
#include "Base/ZEBGeneral/Source/IZEBDataBase.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/OwnNode.h"
#include "Base/ZEBGeneral/Source/ProcessMap.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "tests/support/DataBaseTestSupport.h"
#include "tests/support/OsShellForTests.h"

namespace {

enum : std::int32_t { kRamLong = 1, kNvLong = 2, kFloat = 3 };

struct Node {
    Node() {
        table.add(DataBaseTableItem(kRamLong, "RAM_LONG", DBT_LONG, 1, 0, 8, -1000000, 0, 1000000));
        table.add(DataBaseTableItem(kNvLong, "NV_LONG", DBT_LONG, 0, 0, 8, -1000000, 0, 1000000));
        table.add(DataBaseTableItem(kFloat, "FLOAT", DBT_FLOAT, 1, 0, 1, -1e6, 0, 1e6));
        node = std::make_unique<zeb::test::DataBaseNode>(device, table, &info);
        handle = std::make_unique<IZEBDataBase>(node->db.get(), &table, &info);
    }
    DataBaseIdent at(std::int32_t id, std::int32_t index = 0) { return DataBaseIdent(id, 0, index, &info); }

    zeb::memory::BufferMemoryDevice device{6, 131072, nullptr};
    zeb::test::NodeModuleInfo info{0, 0};
    DataBaseTable table;
    std::unique_ptr<zeb::test::DataBaseNode> node;
    std::unique_ptr<IZEBDataBase> handle;
};

void BM_ReadLong(benchmark::State& state) {
    Node n;
    const DataBaseIdent ident = n.at(kRamLong, 3);
    bool ok = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(n.handle->getLong(ident, ok));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadLong);

// item: 1 RAM, 2 NV-RAM (journaled store with its check word).
void BM_WriteLong(benchmark::State& state) {
    Node n;
    const DataBaseIdent ident = n.at(static_cast<std::int32_t>(state.range(0)), 3);
    std::int32_t value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(n.handle->setLong(ident, ++value % 1000));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteLong)->Arg(kRamLong)->Arg(kNvLong);

void BM_WriteToSubscriberMailbox(benchmark::State& state) {
    zeb::test::ensureOsShell();
    ProcessMap* processes = ProcessMap::instance();
    if (!processes->isKnown(-57, ownNodeNumber())) {
        registerBaseProcessIds();
    }
    constexpr std::int32_t kPid = -5791;
    if (!processes->isKnown(kPid, ownNodeNumber())) {
        processes->add(ProcessMapEntry(kPid, 0, "DbBenchSubscriber_A"));
    }
    OSH_Mailbox mailbox;
    oshCreateMailbox(mailbox, ZEBMail::mailSize(), 4, "DbBenchMbx");
    const ProcessIdent subscriber(kPid, 0, ownNodeNumber());
    MailServer::instance()->registerMailBox(subscriber, mailbox);
    installDbParamOrderSender();
    Node n;
    const DataBaseIdent ident = n.at(kRamLong, 1);
    n.handle->subscribe(ident, subscriber, false, false);
    std::int32_t value = 0;
    ZEBMail mail;
    DbParamOrder order;
    for (auto _ : state) {
        n.handle->setLong(ident, ++value % 1000 + 1);
        if (!oshReceiveMailTimeout(mailbox, mail.image(), 1000)) {
            state.SkipWithError("no order arrived");
            break;
        }
        order.fromMail(mail);
        benchmark::DoNotOptimize(order.getLongValue());
    }
    state.SetItemsProcessed(state.iterations());
    DbItem::setNotifier(nullptr);
    MailServer::instance()->resetForTest();
}
BENCHMARK(BM_WriteToSubscriberMailbox);

} // namespace

BENCHMARK_MAIN();
