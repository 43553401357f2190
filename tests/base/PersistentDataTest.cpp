#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Base/Base/Source/PersistentData.h"
#include "Base/ZEBBasic/Source/memory/BufferMemoryDevice.h"
#include "tests/support/AssertReportRecorder.h"

namespace {

using Result = PersistentStorage::OpenResult;

// The reserved NV-RAM device of the PC (one bank of 256 KiB); kept over "restarts".
std::unique_ptr<zeb::memory::BufferMemoryDevice> makeDevice() {
    return std::make_unique<zeb::memory::BufferMemoryDevice>(1, 0x40000, nullptr);
}

// A store of three numbers in area 1 and a text and a number after them.
class SampleStore : public PersistentData {
public:
    explicit SampleStore(PersistentStorage& storage, int numbers = 3)
        : PersistentData(storage), m_numbers(numbers) {}

    std::int32_t values[64] = {};
    ZEBString text;
    std::int32_t last = 0;
    bool packResults = true;

protected:
    std::int32_t serialize(Direction direction) override {
        std::int32_t position = 0;
        for (int i = 0; i < m_numbers; ++i) {
            packResults = pack4(values[i], position, direction) && packResults;
        }
        packResults = packText(text, position, direction) && packResults;
        packResults = pack4(last, position, direction) && packResults;
        return position;
    }

private:
    int m_numbers;
};

TEST(PersistentDataTest, SavedValuesComeBackAfterRestart) {
    zeb::test::AssertReportRecorder asserts;
    auto device = makeDevice();
    {
        PersistentStorage storage(device.get(), 100, 100);
        EXPECT_EQ(storage.open(7, 1), Result::Created);
        SampleStore store(storage);
        store.values[0] = -5;
        store.values[1] = 123456789;
        store.values[2] = 42;
        store.text = "abc";
        store.last = 77;
        store.save();
    }
    PersistentStorage storage(device.get(), 100, 100);
    EXPECT_EQ(storage.open(7, 1), Result::Unchanged);
    SampleStore store(storage);
    store.load();
    EXPECT_EQ(store.values[0], -5);
    EXPECT_EQ(store.values[1], 123456789);
    EXPECT_EQ(store.values[2], 42);
    EXPECT_STREQ(store.text.text(), "abc");
    EXPECT_EQ(store.last, 77);
    EXPECT_EQ(asserts.count(), 0);
}

// Values that do not fit area 1 any more start at offset 0 of area 2, little-endian.
TEST(PersistentDataTest, ValuesCrossingArea1StartArea2) {
    zeb::test::AssertReportRecorder asserts;
    auto device = makeDevice();
    PersistentStorage storage(device.get(), 10, 100);
    storage.open(1, 0);
    SampleStore store(storage, 2);
    store.values[0] = 1;
    store.values[1] = 0x01020304;
    store.text = "xy";
    store.last = 9;
    store.save();
    const auto& a1 = storage.area1();
    const auto& a2 = storage.area2();
    EXPECT_EQ(a1[4], 0x04);
    EXPECT_EQ(a1[7], 0x01);
    EXPECT_EQ(a1[8], 0); // left over at the end of area 1
    EXPECT_EQ(a2[0], 3); // text length + 1
    EXPECT_EQ(std::memcmp(&a2[4], "xy", 3), 0);
    EXPECT_EQ(a2[7], 9);
    EXPECT_EQ(asserts.count(), 0);
}

// A number or a text that passes area 2 is reported and skipped; what follows still fits.
TEST(PersistentDataTest, OverflowBeyondArea2IsReportedAndSkipped) {
    struct Case {
        int numbers;
        const char* text;
        std::int32_t area2;
    };
    const Case cases[] = {
        {3, "this text is far too long for eight", 8}, // text skipped, last number fits
        {6, "", 8},                                    // fifth and sixth numbers do not fit
    };
    for (const auto& c : cases) {
        zeb::test::AssertReportRecorder asserts;
        auto device = makeDevice();
        PersistentStorage storage(device.get(), 12, c.area2);
        storage.open(1, 0);
        SampleStore store(storage, c.numbers);
        for (int i = 0; i < c.numbers; ++i) {
            store.values[i] = i + 1;
        }
        store.text = c.text;
        store.last = 99;
        store.save();
        EXPECT_FALSE(store.packResults);
        EXPECT_GE(asserts.count(), 1);
        EXPECT_TRUE(asserts.contains("PersistentData"));

        SampleStore back(storage, c.numbers);
        back.load();
        EXPECT_EQ(back.values[0], 1);
        EXPECT_EQ(back.values[2], 3);
        if (c.numbers == 3) {
            EXPECT_EQ(back.last, 99);
            EXPECT_STREQ(back.text.text(), "");
        }
    }
}

TEST(PersistentDataTest, VersionChangeClearsAndSizeChangeKeepsPrefix) {
    zeb::test::AssertReportRecorder asserts;
    auto device = makeDevice();
    {
        PersistentStorage storage(device.get(), 100, 100);
        storage.open(ZEBString("V1.0"));
        SampleStore store(storage);
        store.values[0] = 11;
        store.text = "keep";
        store.save();
        EXPECT_TRUE(storage.checkSignature(ZEBString("123:Disp")));
    }
    {
        // Area 2 grows (no data disk): everything in area 1 stays.
        PersistentStorage storage(device.get(), 100, 3000);
        EXPECT_EQ(storage.open(ZEBString("V1.0")), Result::Resized);
        SampleStore store(storage);
        store.load();
        EXPECT_EQ(store.values[0], 11);
        EXPECT_STREQ(store.text.text(), "keep");
        EXPECT_EQ(storage.storedSignature(), "123:Disp");
    }
    {
        PersistentStorage storage(device.get(), 100, 3000);
        EXPECT_EQ(storage.open(ZEBString("V1.1")), Result::VersionChanged);
        SampleStore store(storage);
        store.load();
        EXPECT_EQ(store.values[0], 0);
        EXPECT_STREQ(store.text.text(), "");
        EXPECT_EQ(storage.storedSignature(), "123:Disp");
    }
    EXPECT_EQ(asserts.count(), 0);
}

TEST(PersistentDataTest, DamagedAreaIsClearedWithAnAssertion) {
    zeb::test::AssertReportRecorder asserts;
    auto device = makeDevice();
    {
        PersistentStorage storage(device.get(), 100, 100);
        storage.open(3, 0);
        SampleStore store(storage);
        store.values[1] = 1000;
        store.save();
    }
    // Flip one byte of area 1 on the device.
    unsigned char b = 0;
    const std::uint32_t where = PersistentStorage::kImageOffset + PersistentStorage::kHeaderSize + 4;
    device->read(0, where, &b, 1);
    b ^= 0x40;
    device->write(0, where, &b, 1);

    PersistentStorage storage(device.get(), 100, 100);
    EXPECT_EQ(storage.open(3, 0), Result::Damaged);
    EXPECT_EQ(asserts.count(), 1);
    SampleStore store(storage);
    store.load();
    EXPECT_EQ(store.values[1], 0);

    // The header was rewritten: the next start finds a sound image.
    PersistentStorage again(device.get(), 100, 100);
    EXPECT_EQ(again.open(3, 0), Result::Unchanged);
}

TEST(PersistentDataTest, DamagedHeaderStartsAfresh) {
    zeb::test::AssertReportRecorder asserts;
    auto device = makeDevice();
    {
        PersistentStorage storage(device.get(), 100, 100);
        storage.open(3, 0);
        SampleStore store(storage);
        store.values[0] = 5;
        store.save();
    }
    unsigned char b = 0xAA;
    device->write(0, PersistentStorage::kImageOffset + 30, &b, 1);
    PersistentStorage storage(device.get(), 100, 100);
    EXPECT_EQ(storage.open(3, 0), Result::Created);
    SampleStore store(storage);
    store.load();
    EXPECT_EQ(store.values[0], 0);
}

TEST(PersistentDataTest, SignatureMismatchIsReportedAndDataKept) {
    zeb::test::AssertReportRecorder asserts;
    auto device = makeDevice();
    PersistentStorage storage(device.get(), 100, 100);
    storage.open(3, 0);
    EXPECT_TRUE(storage.checkSignature(ZEBString("A1:App")));
    SampleStore store(storage);
    store.values[0] = 8;
    store.save();

    PersistentStorage later(device.get(), 100, 100);
    EXPECT_EQ(later.open(3, 0), Result::Unchanged);
    EXPECT_FALSE(later.checkSignature(ZEBString("B2:App")));
    EXPECT_EQ(asserts.count(), 1);
    EXPECT_TRUE(later.checkSignature(ZEBString("A1:App")));
    SampleStore back(later);
    back.load();
    EXPECT_EQ(back.values[0], 8);
}

// The extension size counts until the process-wide storage exists and is ignored afterwards.
// (The process-wide storage lives in this test's own process.)
TEST(PersistentDataTest, ExtensionSizeOnlyBeforeTheStorageExists) {
    ASSERT_FALSE(PersistentStorage::exists());
    setPersistentDataExtensionSize(3000);
    PersistentStorage& storage = PersistentStorage::instance();
    EXPECT_EQ(storage.area1Size(), 100);
    EXPECT_EQ(storage.area2Size(), 3000);
    setPersistentDataExtensionSize(500);
    EXPECT_EQ(persistentDataExtensionSize(), 3000);
    EXPECT_EQ(PersistentStorage::instance().area2Size(), 3000);
}

} // namespace
