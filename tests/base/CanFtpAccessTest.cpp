#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Base/Base/Source/CanFtpAccess.h"
#include "Base/Base/Source/ModuleInfo.h"
#include "Base/ZEBGeneral/Source/ZEBRamFile.h"
#include "tests/base/ConsoleNodeFixture.h"

using zeb::test::ConsoleNode;

namespace {

ZEBFileInfo onMain(const char* name) {
    return ZEBFileInfo(FT_DISK, DP_MAIN, ZEBString(name), FF_ST, false);
}

ZEBFileInfo onRam(const char* name) {
    return ZEBFileInfo(FT_RAM, DP_NONE, ZEBString(name), FF_ST, false);
}

std::vector<std::string> texts(const ZEBList<ZEBString>& list) {
    std::vector<std::string> out;
    for (auto* node = list.head(); node != nullptr; node = node->next) {
        out.emplace_back(node->value.text());
    }
    return out;
}

// Records what reaches the proxy and answers a fixed status.
class RecordingProxy : public LocalCanFtpClientProxy {
public:
    std::int32_t putFile(const ZEBFileInfo& source, std::int32_t executingNode,
                         const ZEBFileInfo& destination, std::int32_t targetModule) override {
        calls.push_back("put " + std::string(source.name().text()) + " via " + std::to_string(executingNode) +
                        " to " + std::string(destination.name().text()) + "@" + std::to_string(targetModule));
        return answer;
    }
    std::int32_t getFile(const ZEBFileInfo& source, std::int32_t sourceModule, const ZEBFileInfo& destination,
                         std::int32_t executingNode) override {
        calls.push_back("get " + std::string(source.name().text()) + "@" + std::to_string(sourceModule) +
                        " to " + std::string(destination.name().text()) + " via " +
                        std::to_string(executingNode));
        return answer;
    }
    std::int32_t listDirectory(const ZEBFileInfo& directory, std::int32_t module, ZEBList<ZEBString>&,
                               std::uint8_t option1, std::uint8_t option2) override {
        calls.push_back("list " + std::string(directory.name().text()) + "@" + std::to_string(module) + " " +
                        std::to_string(option1) + std::to_string(option2));
        return answer;
    }
    std::int32_t broadcastFile(const ZEBFileInfo&, const ZEBFileInfo&, HwModuleList modules) override {
        std::string line = "broadcast";
        for (const auto module : modules) {
            line += " " + std::to_string(module);
        }
        calls.push_back(line);
        return answer;
    }
    std::int32_t answer = 42;
    std::vector<std::string> calls;
};

} // namespace

class CanFtpAccessTest : public ConsoleNode {
protected:
    void TearDown() override {
        CanFtpAccess::installProxy(nullptr);
        ConsoleNode::TearDown();
    }
    std::int32_t own() const { return ownHwUnitNo(); }
    std::int32_t other() const { return ownHwUnitNo() + 1; }
};

TEST_F(CanFtpAccessTest, RequestsOnTheOwnModuleRunThroughTheDiskLayer) {
    put("a.txt", "alpha\r\n");
    CanFtpAccess access;

    EXPECT_EQ(access.copyFile(onMain("a.txt"), own(), onMain("b.txt"), own()), CanFtpAccess::kSuccess);
    EXPECT_EQ(get(disk() + "/b.txt"), "alpha\r\n");
    EXPECT_EQ(access.isReadOnly(onMain("b.txt"), own()), CanFtpAccess::kReadWrite);
    EXPECT_EQ(access.setReadOnly(onMain("b.txt"), own(), true), CanFtpAccess::kSuccess);
    EXPECT_EQ(access.isReadOnly(onMain("b.txt"), own()), CanFtpAccess::kReadOnly);
    EXPECT_EQ(access.setReadOnly(onMain("b.txt"), own(), false), CanFtpAccess::kSuccess);
    EXPECT_EQ(access.isReadOnly(onMain("missing.txt"), own()), CanFtpAccess::kFailed);
    EXPECT_EQ(access.renameFile(onMain("b.txt"), own(), onMain("c.txt")), CanFtpAccess::kSuccess);
    EXPECT_TRUE(std::filesystem::exists(disk() + "/c.txt"));
    EXPECT_EQ(access.deleteFile(onMain("c.txt"), own()), CanFtpAccess::kSuccess);
    EXPECT_FALSE(std::filesystem::exists(disk() + "/c.txt"));
    EXPECT_EQ(access.deleteFile(onMain("c.txt"), own()), CanFtpAccess::kFailed);

    EXPECT_EQ(access.makeDirectory(onMain("d"), own()), CanFtpAccess::kSuccess);
    EXPECT_TRUE(std::filesystem::is_directory(disk() + "/d"));
    EXPECT_EQ(access.removeDirectory(onMain("d"), own()), CanFtpAccess::kSuccess);
    EXPECT_FALSE(std::filesystem::exists(disk() + "/d"));

    // A fetch into the RAM disk and a put back onto a disk.
    EXPECT_EQ(access.getFile(onMain("a.txt"), own(), onRam("a.txt")), CanFtpAccess::kSuccess);
    EXPECT_EQ(access.putFile(onRam("a.txt"), onMain("e.txt"), own()), CanFtpAccess::kSuccess);
    EXPECT_EQ(get(disk() + "/e.txt"), "alpha\r\n");
    ZEBRamFile("a.txt").remove();
    EXPECT_EQ(access.getFile(onMain("missing.txt"), own(), onMain("f.txt")), CanFtpAccess::kCopyFailed);
    EXPECT_FALSE(std::filesystem::exists(disk() + "/f.txt"));
    // The data disk is absent on this node.
    EXPECT_EQ(access.copyFile(onMain("a.txt"), own(),
                              ZEBFileInfo(FT_DISK, DP_DATA, ZEBString("a.txt"), FF_ST, false), own()),
              CanFtpAccess::kDiskNotAvailable);
}

TEST_F(CanFtpAccessTest, ListingsLeaveOutTheFolderEntries) {
    put("a.txt", "alpha\r\n");
    std::filesystem::create_directories(disk() + "/sub");
    put("sub/x.txt", "x");
    put("sub/y.txt", "y");
    CanFtpAccess access;
    ZEBList<ZEBString> lines;
    lines.pushBack(ZEBString("stale"));
    ASSERT_EQ(access.listDirectory(onMain("sub\\*.*"), own(), lines, 1, 1), CanFtpAccess::kSuccess);
    const auto listed = texts(lines);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].rfind("x.txt\t", 0), 0u) << listed[0];
    EXPECT_EQ(listed[1].rfind("y.txt\t", 0), 0u) << listed[1];

    // An empty match is an empty listing, not a failure.
    EXPECT_EQ(access.listDirectory(onMain("sub\\*.none"), own(), lines, 1, 1), CanFtpAccess::kSuccess);
    EXPECT_TRUE(texts(lines).empty());

    ZEBRamFile file("listing.txt");
    ASSERT_TRUE(file.open(2));
    EXPECT_EQ(access.listDirectoryToFile(onMain("sub\\*.*"), own(), file, 1, 1), CanFtpAccess::kSuccess);
    file.close();
    ASSERT_TRUE(file.open(1));
    ZEBString line;
    std::vector<std::string> written;
    while (file.readLine(line, false)) {
        written.emplace_back(line.text());
    }
    file.close();
    file.remove();
    EXPECT_EQ(written, listed);
}

TEST_F(CanFtpAccessTest, OtherModulesAreNotAvailableAndNothingIsTouched) {
    put("a.txt", "alpha\r\n");
    CanFtpAccess access;
    ZEBList<ZEBString> lines;
    ZEBRamFile listing("listing.txt");
    const LoadSaveMail::Requester requester;
    const struct {
        const char* what;
        std::function<std::int32_t(std::int32_t)> call;
    } cases[] = {
        {"list", [&](std::int32_t m) { return access.listDirectory(onMain("*.*"), m, lines, 1, 1); }},
        {"list to file",
         [&](std::int32_t m) { return access.listDirectoryToFile(onMain("*.*"), m, listing, 1, 1); }},
        {"put to", [&](std::int32_t m) { return access.putFile(onMain("a.txt"), onMain("b.txt"), m); }},
        {"put via",
         [&](std::int32_t m) { return access.putFileVia(onMain("a.txt"), m, onMain("b.txt"), own()); }},
        {"get from", [&](std::int32_t m) { return access.getFile(onMain("a.txt"), m, onMain("b.txt")); }},
        {"get via",
         [&](std::int32_t m) { return access.getFileVia(onMain("a.txt"), own(), onMain("b.txt"), m); }},
        {"mkdir", [&](std::int32_t m) { return access.makeDirectory(onMain("b.txt"), m); }},
        {"rmdir", [&](std::int32_t m) { return access.removeDirectory(onMain("a.txt"), m); }},
        {"del", [&](std::int32_t m) { return access.deleteFile(onMain("a.txt"), m); }},
        {"setreadonly", [&](std::int32_t m) { return access.setReadOnly(onMain("a.txt"), m, true); }},
        {"isreadonly", [&](std::int32_t m) { return access.isReadOnly(onMain("a.txt"), m); }},
        {"ren", [&](std::int32_t m) { return access.renameFile(onMain("a.txt"), m, onMain("b.txt")); }},
        {"copy from",
         [&](std::int32_t m) { return access.copyFile(onMain("a.txt"), m, onMain("b.txt"), own()); }},
        {"copy to",
         [&](std::int32_t m) { return access.copyFile(onMain("a.txt"), own(), onMain("b.txt"), m); }},
        {"broadcast",
         [&](std::int32_t m) { return access.broadcastFile(onMain("a.txt"), onMain("b.txt"), {m}); }},
        {"load/save",
         [&](std::int32_t m) {
             return CanFtpAccess::proxy().loadSave(ICanFtpClientProxy::kLoadSaveSave, m, requester, -22,
                                                   onMain("a.txt"));
         }},
    };
    for (const auto& c : cases) {
        for (const std::int32_t module : {other(), -1}) {
            SCOPED_TRACE(std::string(c.what) + " on " + std::to_string(module));
            EXPECT_EQ(c.call(module), CanFtpAccess::kNotAvailable);
        }
    }
    EXPECT_EQ(get(disk() + "/a.txt"), "alpha\r\n");
    EXPECT_FALSE(std::filesystem::exists(disk() + "/b.txt"));
    EXPECT_EQ(access.isReadOnly(onMain("a.txt"), own()), CanFtpAccess::kReadWrite);
}

TEST_F(CanFtpAccessTest, AFileCopiedOntoItselfKeepsItsContents) {
    put("a.txt", "alpha\r\n");
    CanFtpAccess access;
    // The same file under another spelling, and through another disk whose folder is the same
    // here.
    EXPECT_EQ(access.copyFile(onMain("a.txt"), own(), onMain("A.TXT"), own()), CanFtpAccess::kSuccess);
    EXPECT_EQ(access.copyFile(onMain("a.txt"), own(),
                              ZEBFileInfo(FT_DISK, DP_SLOT1, ZEBString("a.txt"), FF_ST, false), own()),
              CanFtpAccess::kSuccess);
    EXPECT_EQ(access.broadcastFile(onMain("a.txt"), onMain("a.txt"), {own()}), CanFtpAccess::kSuccess);
    EXPECT_EQ(get(disk() + "/a.txt"), "alpha\r\n");
}

TEST_F(CanFtpAccessTest, BroadcastCopiesToTheOwnNodeAndReportsTheUnreachable) {
    put("a.txt", "alpha\r\n");
    CanFtpAccess access;
    EXPECT_EQ(access.broadcastFile(onMain("a.txt"), onMain("b.txt"), {own(), own()}), CanFtpAccess::kSuccess);
    EXPECT_EQ(get(disk() + "/b.txt"), "alpha\r\n");
    EXPECT_EQ(access.broadcastFile(onMain("a.txt"), onMain("c.txt"), {other(), own()}),
              CanFtpAccess::kNotAvailable);
    EXPECT_EQ(get(disk() + "/c.txt"), "alpha\r\n");
}

TEST_F(CanFtpAccessTest, AnInstalledProxyGetsTheArgumentsUnchanged) {
    RecordingProxy proxy;
    CanFtpAccess::installProxy(&proxy);
    CanFtpAccess access;
    ZEBList<ZEBString> lines;
    EXPECT_EQ(access.putFile(onMain("a.txt"), onMain("b.txt"), 3), 42);
    EXPECT_EQ(access.putFileVia(onMain("a.txt"), 11, onMain("b.txt"), 3), 42);
    EXPECT_EQ(access.getFile(onMain("a.txt"), 3, onRam("a.txt")), 42);
    EXPECT_EQ(access.getFileVia(onMain("a.txt"), 3, onMain("b.txt"), 11), 42);
    EXPECT_EQ(access.listDirectory(onMain("*.*"), 2, lines, 0, 1), 42);
    EXPECT_EQ(access.broadcastFile(onMain("a.txt"), onMain("a.txt"), {1, 2, -1}), 42);
    const std::string self = std::to_string(own());
    EXPECT_EQ(proxy.calls, (std::vector<std::string>{
                               "put a.txt via " + self + " to b.txt@3",
                               "put a.txt via 11 to b.txt@3",
                               "get a.txt@3 to a.txt via " + self,
                               "get a.txt@3 to b.txt via 11",
                               "list *.*@2 01",
                               "broadcast 1 2 -1",
                           }));
    CanFtpAccess::installProxy(nullptr);
    EXPECT_NE(&CanFtpAccess::proxy(), static_cast<ICanFtpClientProxy*>(&proxy));
}

TEST(CanFtpAccessProxyTest, EveryThreadReachesTheOneProxy) {
    constexpr int kThreads = 8;
    std::promise<void> go;
    std::shared_future<void> start = go.get_future().share();
    std::vector<std::future<ICanFtpClientProxy*>> found;
    for (int i = 0; i < kThreads; ++i) {
        found.push_back(std::async(std::launch::async, [start] {
            start.wait();
            CanFtpAccess access;
            return &CanFtpAccess::proxy();
        }));
    }
    go.set_value();
    std::set<ICanFtpClientProxy*> proxies;
    for (auto& f : found) {
        ASSERT_EQ(f.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        proxies.insert(f.get());
    }
    EXPECT_EQ(proxies.size(), 1u);
}
