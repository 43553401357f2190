// The entry points as a node binds them: names, versions, client data and the error results
// of bad calls.
#include "DrumlinTestSupport.h"
#include "sim/drumlin/DrumlinSegment.h"

#include <gtest/gtest.h>

#include <string>

using namespace drumlin_test;

TEST(DrumlinApi, EveryEntryPointIsFoundByName) {
    const Library& l = lib();
    EXPECT_NE(l.connect, nullptr);
    EXPECT_NE(l.disconnect, nullptr);
    EXPECT_NE(l.init, nullptr);
    EXPECT_NE(l.send, nullptr);
    EXPECT_NE(l.setErrorTextCallback, nullptr);
    EXPECT_NE(l.getClientData, nullptr);
    EXPECT_NE(l.version, nullptr);
    EXPECT_NE(l.driverVersion, nullptr);
    EXPECT_NE(l.getStatistics, nullptr);
    EXPECT_EQ(l.version() >> 16, 1);
    EXPECT_GE(l.driverVersion(), 1);
}

TEST(DrumlinApi, BadNetNamesAreRefusedWithTheNotConnectedHandle) {
    const std::string tooLong(DRUMLIN_MAX_NAME + 1, 'N');
    for (const char* name : {static_cast<const char*>(nullptr), "", tooLong.c_str()}) {
        const std::int32_t result = lib().connect(name);
        EXPECT_TRUE(DRUMLIN_CONNECT_FAILED(result));
        EXPECT_EQ(result & 0xFFFF, 0xFFFF); // what the node reads as its 16-bit handle
        EXPECT_EQ(result, DRUMLIN_CONNECT_BAD_NAME);
    }
    // The longest allowed name works.
    std::string longest = uniqueNet("long");
    longest += std::string(DRUMLIN_MAX_NAME - longest.size(), 'x');
    ASSERT_EQ(longest.size(), static_cast<std::size_t>(DRUMLIN_MAX_NAME));
    const std::int32_t h = lib().connect(longest.c_str());
    ASSERT_FALSE(DRUMLIN_CONNECT_FAILED(h));
    EXPECT_EQ(lib().disconnect(h), DRUMLIN_OK);
}

TEST(DrumlinApi, SegmentNamesAreOneSafeComponentAndKeepSimilarNetsApart) {
    using drumlin::segmentName;
    const std::string cases[] = {"MAIN/0", "../../etc/passwd", "a b\tc\n", "\xff\xfe/",
                                 std::string(300, '/')};
    for (const std::string& net : cases) {
        const std::string name = segmentName(net.c_str(), 1000);
        EXPECT_EQ(name.rfind("/drumlin.", 0), 0u) << name;
        EXPECT_EQ(name.find('/', 1), std::string::npos) << name;
        EXPECT_LT(name.size(), 100u) << name;
        for (char c : name.substr(1)) {
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')
                << name;
        }
    }
    EXPECT_NE(segmentName("MAIN/0", 1000), segmentName("MAIN_0", 1000));
    EXPECT_NE(segmentName("MAIN/0", 1000), segmentName("MAIN/0", 1001));
    EXPECT_EQ(segmentName("BOOM/2", 1000), segmentName("BOOM/2", 1000));
}

TEST(DrumlinApi, InitReportsTheBitRateAndHandsBackItsClientData) {
    struct Case {
        std::int32_t code;
        std::int32_t kbit;
    };
    for (const Case c : {Case{125, 125}, Case{DRUMLIN_BITRATE_250K, 250}, Case{50, 50}, Case{1000, 1000}}) {
        const std::string net = uniqueNet("rate");
        const std::int32_t h = lib().connect(net.c_str());
        ASSERT_FALSE(DRUMLIN_CONNECT_FAILED(h));
        EXPECT_EQ(lib().getClientData(h), nullptr) << "no client data before init";
        int context = 0;
        DrumlinClientData* data = nullptr;
        ASSERT_EQ(lib().init(h, c.code, 255, 254, &Collector::onFrame, &context, nullptr, &data), DRUMLIN_OK);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data, lib().getClientData(h));
        EXPECT_EQ(data->handle, h);
        EXPECT_EQ(data->bitRateCode, c.code);
        EXPECT_EQ(data->bitRateKbit, c.kbit);
        EXPECT_EQ(data->a, 255);
        EXPECT_EQ(data->b, 254);
        EXPECT_EQ(data->receiveContext, &context);
        EXPECT_STREQ(data->netName, net.c_str());
        EXPECT_EQ(lib().disconnect(h), DRUMLIN_OK);
    }
}

TEST(DrumlinApi, BadInitCallsGiveAnErrorAndANullClientData) {
    const std::string net = uniqueNet("init");
    const std::int32_t h = lib().connect(net.c_str());
    ASSERT_FALSE(DRUMLIN_CONNECT_FAILED(h));
    Collector c;
    struct Case {
        std::int32_t handle;
        std::int32_t bitRate;
        std::int32_t expected;
    };
    const Case cases[] = {
        {h + 0x100, 125, DRUMLIN_ERR_HANDLE}, // right index, wrong generation
        {0xFFFF, 125, DRUMLIN_ERR_HANDLE},    // the not-connected handle
        {-1, 125, DRUMLIN_ERR_HANDLE},        {h, 0, DRUMLIN_ERR_ARGUMENT},
        {h, -250, DRUMLIN_ERR_ARGUMENT},      {h, 1001, DRUMLIN_ERR_ARGUMENT},
        {h, 0x2504, DRUMLIN_ERR_ARGUMENT},
    };
    for (const Case& k : cases) {
        DrumlinClientData* data = reinterpret_cast<DrumlinClientData*>(&c); // must be overwritten
        EXPECT_EQ(lib().init(k.handle, k.bitRate, 255, 255, &Collector::onFrame, &c, nullptr, &data),
                  k.expected)
            << k.handle << " " << k.bitRate;
        EXPECT_EQ(data, nullptr);
    }
    EXPECT_EQ(lib().init(h, 125, 255, 255, &Collector::onFrame, &c, nullptr, nullptr), DRUMLIN_ERR_ARGUMENT);

    DrumlinClientData* data = nullptr;
    ASSERT_EQ(lib().init(h, 125, 255, 255, &Collector::onFrame, &c, nullptr, &data), DRUMLIN_OK);
    DrumlinClientData* again = data;
    EXPECT_EQ(lib().init(h, 250, 255, 255, &Collector::onFrame, &c, nullptr, &again),
              DRUMLIN_ERR_INITIALISED);
    EXPECT_EQ(again, nullptr);
    EXPECT_EQ(data->bitRateKbit, 125) << "a refused second init changes nothing";
    EXPECT_EQ(lib().disconnect(h), DRUMLIN_OK);
}

TEST(DrumlinApi, BadSendsAreRefusedAndNothingTravels) {
    const std::string net = uniqueNet("send");
    Node a(net), b(net);
    struct Case {
        DrumlinFrame f;
        std::int32_t expected;
    };
    DrumlinFrame longFrame = frame(0x100, {1});
    longFrame.length = 9;
    DrumlinFrame hugeLength = frame(0x100, {});
    hugeLength.length = 0xFFFF;
    const Case cases[] = {
        {longFrame, DRUMLIN_ERR_LENGTH},
        {hugeLength, DRUMLIN_ERR_LENGTH},
        {frame(0x20000000, {1}), DRUMLIN_ERR_IDENTIFIER},
        {frame(0xFFFFFFFF, {}), DRUMLIN_ERR_IDENTIFIER},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(a.send(k.f), k.expected);
    }
    EXPECT_EQ(lib().send(a.handle(), nullptr), DRUMLIN_ERR_ARGUMENT);
    const DrumlinFrame ok = frame(0x101, {9});
    EXPECT_EQ(lib().send(0xFFFF, &ok), DRUMLIN_ERR_HANDLE);
    EXPECT_EQ(lib().send(a.handle() + 0x100, &ok), DRUMLIN_ERR_HANDLE);

    // A good frame after the bad ones is the only one that arrives.
    ASSERT_EQ(a.send(ok), DRUMLIN_OK);
    ASSERT_TRUE(b.collector.waitFor(1));
    const DrumlinStatistics s = a.statistics();
    EXPECT_EQ(s.framesSent, 1u);
    // b's reader has passed the good frame; anything refused before it would have come first.
    const auto got = b.collector.frames();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, 0x101u);
}

TEST(DrumlinApi, AClosedHandleIsDeadForEveryEntryPoint) {
    const std::string net = uniqueNet("closed");
    const std::int32_t h = lib().connect(net.c_str());
    ASSERT_FALSE(DRUMLIN_CONNECT_FAILED(h));
    Collector c;
    DrumlinClientData* data = nullptr;
    ASSERT_EQ(lib().init(h, 125, 255, 255, &Collector::onFrame, &c, nullptr, &data), DRUMLIN_OK);
    ASSERT_EQ(lib().disconnect(h), DRUMLIN_OK);

    const DrumlinFrame f = frame(1, {});
    DrumlinStatistics s{};
    EXPECT_EQ(lib().disconnect(h), DRUMLIN_ERR_HANDLE);
    EXPECT_EQ(lib().send(h, &f), DRUMLIN_ERR_HANDLE);
    EXPECT_EQ(lib().init(h, 125, 255, 255, &Collector::onFrame, &c, nullptr, &data), DRUMLIN_ERR_HANDLE);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(lib().getClientData(h), nullptr);
    EXPECT_EQ(lib().setErrorTextCallback(h, nullptr), DRUMLIN_ERR_HANDLE);
    EXPECT_EQ(lib().getStatistics(h, &s), DRUMLIN_ERR_HANDLE);

    // Its index is used again under a new handle; the old handle still reaches nothing.
    const std::int32_t h2 = lib().connect(net.c_str());
    ASSERT_FALSE(DRUMLIN_CONNECT_FAILED(h2));
    EXPECT_NE(h2, h);
    EXPECT_EQ(lib().send(h, &f), DRUMLIN_ERR_HANDLE);
    EXPECT_EQ(lib().disconnect(h2), DRUMLIN_OK);
}
