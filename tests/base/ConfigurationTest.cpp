#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Base/Base/Source/CanMail.h"
#include "Base/Base/Source/Configuration.h"
#include "Base/Base/Source/SystemConfiguration.h"
#include "Base/Hw/Posix/ChecksumLine.h"
#include "Base/ZEBBasic/Include/ZEBList.h"
#include "Base/ZEBBasic/Source/ConsolePrint.h"
#include "tests/support/AssertReportRecorder.h"
#include "tests/support/TempFolder.h"

namespace {

std::vector<std::string> g_printed;
int recordPrint(const char* format, ...) {
    char text[512];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    g_printed.emplace_back(text);
    return 0;
}

std::vector<std::pair<std::int32_t, std::int32_t>> g_events;
void recordEvent(std::int32_t eventId, std::int32_t processId) {
    g_events.emplace_back(eventId, processId);
}

// A small record: one ranged entry and one flag.
class TestRecord : public Configuration {
public:
    explicit TestRecord(std::int32_t id = 77) : Configuration(id, "SYSCONF.TXT", 2) {
        defineEntry(0, "TEST_RANGE", 0, 6, 2);
        defineEntry(1, "TEST_FLAG", 0, 1, 0);
    }
};

// "KEY=value" for every entry of the records whose current value is not its default.
std::vector<std::string> offDefault(const std::vector<const Configuration*>& records) {
    std::vector<std::string> out;
    for (const Configuration* record : records) {
        for (std::int32_t i = 0; i < record->entryCount(); ++i) {
            const ConfigItem& item = record->entry(i);
            if (item.current != item.defaultValue) {
                out.push_back(std::string(item.key.text()) + "=" + std::to_string(item.current));
            }
        }
    }
    return out;
}

// The system configuration, its five part records and the other given records.
std::vector<const Configuration*> recordsOf(SystemConfiguration& system,
                                            std::initializer_list<const Configuration*> others) {
    std::vector<const Configuration*> records{&system};
    for (int number = 1; number <= 5; ++number) {
        records.push_back(&system.part(number));
    }
    records.insert(records.end(), others.begin(), others.end());
    return records;
}

class ConfigurationFile : public ::testing::Test {
protected:
    void SetUp() override {
        resetStartUpForTest();
        setConfigurationFolder(m_folder.path());
        setConfigurationEventReporter(&recordEvent);
        setSendAllPackedPause(0);
        zeb::setConsolePrintFunction(&recordPrint);
        g_printed.clear();
        g_events.clear();
    }
    void TearDown() override {
        zeb::setConsolePrintFunction(nullptr);
        setConfigurationEventReporter(nullptr);
        setConfigurationCanSender(nullptr);
        setConfigurationFolder("");
        resetStartUpForTest();
    }
    void writeFile(const std::string& text) {
        std::ofstream out(path(), std::ios::binary);
        out << text;
    }
    std::string path() const { return m_folder.file("SYSCONF.TXT"); }
    bool printed(const std::string& text) const {
        for (const auto& line : g_printed) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    zeb::test::AssertReportRecorder m_asserts;
    zeb::test::TempFolder m_folder{"h8conf"};
};

} // namespace

TEST(ConfigurationPacking, EntryBitsFollowTheRange) {
    const struct {
        std::int32_t minimum, maximum;
        int bits;
    } cases[] = {{0, 1, 1}, {0, 0, 1},     {5, 5, 1},       {-1, 1, 2}, {0, 3, 2},
                 {0, 4, 3}, {0, 9999, 14}, {0, 999999, 20}, {0, 255, 8}};
    for (const auto& c : cases) {
        EXPECT_EQ(Configuration::entryBits(c.minimum, c.maximum), c.bits) << c.minimum << ".." << c.maximum;
    }
}

TEST(ConfigurationPacking, TwoFlagsPackIntoOneByte) {
    zeb::test::AssertReportRecorder asserts;
    Configuration record(0x1AB, "", 2);
    record.defineEntry(0, "A", 0, 1, 1);
    record.defineEntry(1, "B", 0, 1, 0);
    std::uint8_t bytes[8];
    EXPECT_EQ(record.pack(bytes), 2);
    const std::uint8_t expected[8] = {0xAB, 0x01, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(bytes, expected, 8));

    // Another record id is refused and nothing changes.
    bytes[0] = 0xAC;
    bytes[1] = 0x02;
    EXPECT_FALSE(record.unpack(bytes));
    EXPECT_EQ(record.value(0), 1);
    EXPECT_EQ(record.value(1), 0);
    bytes[0] = 0xAB;
    EXPECT_TRUE(record.unpack(bytes));
    EXPECT_EQ(record.value(0), 0);
    EXPECT_EQ(record.value(1), 1);
}

TEST(ConfigurationPacking, EveryRecordRoundTrips) {
    zeb::test::AssertReportRecorder asserts;
    SystemConfiguration system;
    SerialNoConf serial;
    ConfigurationController controller;
    CheckSumConfiguration checksum;
    BaseVersion version;
    const struct {
        Configuration* record;
        int bits;
        int bytes;
    } records[] = {
        {&system, 54, 7},         {&system.part(1), 16, 2}, {&system.part(2), 64, 8},
        {&system.part(3), 40, 5}, {&system.part(4), 61, 8}, {&system.part(5), 48, 6},
        {&serial, 42, 6},         {&controller, 10, 2},     {&checksum, 9, 2},
        {&version, 24, 3},
    };
    for (const auto& r : records) {
        Configuration& record = *r.record;
        SCOPED_TRACE(record.recordId());
        EXPECT_EQ(record.packedBits(), r.bits);
        // A pattern that uses every entry's whole range: alternate maximum and minimum.
        for (std::int32_t i = 0; i < record.entryCount(); ++i) {
            const ConfigItem& item = record.entry(i);
            record.setValue(i, (i % 3 == 0)
                                   ? item.maximum
                                   : (i % 3 == 1 ? item.minimum : (item.minimum + item.maximum) / 2));
        }
        std::vector<std::int32_t> before;
        for (std::int32_t i = 0; i < record.entryCount(); ++i) {
            before.push_back(record.value(i));
        }
        std::uint8_t bytes[8];
        EXPECT_EQ(record.pack(bytes), r.bytes);
        EXPECT_EQ(bytes[0], record.recordId() & 0xFF);
        record.restoreDefaults();
        ASSERT_TRUE(record.unpack(bytes));
        for (std::int32_t i = 0; i < record.entryCount(); ++i) {
            EXPECT_EQ(record.value(i), before[static_cast<std::size_t>(i)]) << record.entry(i).key.text();
        }
    }
    EXPECT_EQ(asserts.count(), 0);

    // receivePacked marks the first record that takes the bytes ready.
    std::uint8_t bytes[8];
    serial.setValue(0, 12);
    serial.pack(bytes);
    serial.setValue(0, 0);
    serial.clearReady();
    receivePacked(bytes);
    EXPECT_TRUE(serial.isReady());
    EXPECT_EQ(serial.serialNumberHigh(), 12);
}

TEST(ConfigurationPacking, DisabledModuleDoesNotTravelAsInstalled) {
    zeb::test::AssertReportRecorder asserts;
    resetStartUpForTest();
    SystemConfiguration sender;
    sender.part(2).setValue(1, 1); // BOOM1_IO_2 installed
    sender.disableUnit(21, 0, false);
    EXPECT_EQ(sender.part(2).value(1), -1);
    std::uint8_t bytes[8];
    sender.part(2).pack(bytes);

    SystemConfiguration receiver;
    receiver.part(2).setValue(1, 1);
    ASSERT_TRUE(receiver.part(2).unpack(bytes));
    EXPECT_EQ(receiver.part(2).value(1), 0);
    ZEBList<std::int32_t> list;
    EXPECT_EQ(receiver.collectBoomIoModules(0, list), 0);

    // A disabled boom (-1 in a -1..1 entry) keeps its own code.
    sender.setValue(SystemConfiguration::BOOM_2, 1);
    sender.disableBoom(1);
    sender.pack(bytes);
    ASSERT_TRUE(receiver.unpack(bytes));
    EXPECT_EQ(receiver.value(SystemConfiguration::BOOM_2), -1);
}

TEST(ConfigurationPacking, SendAllPackedSendsEveryRecordInOrder) {
    static std::vector<std::vector<std::uint8_t>> sent;
    sent.clear();
    setSendAllPackedPause(0);
    setConfigurationCanSender([](CanMail& mail) { sent.emplace_back(mail.data, mail.data + mail.length); });
    SerialNoConf serial;
    BaseVersion version;
    CanMail mail;
    sendAllPacked(mail);
    setConfigurationCanSender(nullptr);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].size(), 6u);
    EXPECT_EQ(sent[0][0], 172);
    EXPECT_EQ(sent[1][0], 179);
}

TEST_F(ConfigurationFile, LinesAreParsedClampedAndChecked) {
    TestRecord record;
    SystemConfiguration system;
    const struct {
        const char* line;
        std::int32_t set, current;
        bool oneValue;
        int asserts;
    } cases[] = {
        {"TEST_RANGE 3", 3, 3, true, 0},
        {"TEST_RANGE 5 7", 5, 6, false, 1},
        {"TEST_RANGE 9 -4", 6, 0, false, 2},
        {"TEST_RANGE\t4\t1", 4, 1, false, 0},
        {"TEST_RANGE 1 2 3", 1, 2, false, 0},
        {"test_range 1 1", 2, 2, false, 0},
        {"!TEST_RANGE 1 1", 2, 2, false, 0},
        {"TEST_RANGE", 2, 2, false, 1},
        {"TEST_RANGEX 1 1", 2, 2, false, 0},
        {"TEST_RANGE x", 2, 2, false, 1},
        {"TEST_RANGE 99999999999", 2, 2, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        resetStartUpForTest();
        record.restoreDefaults();
        record.entry(0).setValue = 2;
        const int before = m_asserts.count();
        record.applyLine(c.line);
        EXPECT_EQ(record.entry(0).setValue, c.set);
        EXPECT_EQ(record.value(0), c.current);
        EXPECT_EQ(record.entry(0).loaded, c.current == 2 && c.set == 2 ? record.entry(0).loaded : c.current);
        EXPECT_EQ(m_asserts.count() - before, c.asserts);
        record.setReady();
        system.markReady();
        system.part(1).setReady(); // not among the parts that markReady covers
        EXPECT_EQ(isOneValueForm(), c.oneValue);
    }

    // Clamping of a three-valued unit entry.
    system.applyLine("OP_1 5");
    EXPECT_EQ(system.value(SystemConfiguration::OP_1), 1);
    system.applyLine("OP_1 -7");
    EXPECT_EQ(system.value(SystemConfiguration::OP_1), -1);
}

TEST_F(ConfigurationFile, OverLongKeyIsReportedNotTaken) {
    TestRecord record;
    const std::string longKey(250, 'K');
    const int before = m_asserts.count();
    EXPECT_FALSE(record.applyLine((longKey + " 1 1").c_str()));
    EXPECT_GT(m_asserts.count(), before);
    EXPECT_TRUE(m_asserts.contains("key too long"));
    // A key of exactly the buffer's length is still compared (and unknown here).
    const int again = m_asserts.count();
    EXPECT_FALSE(record.applyLine((std::string(Configuration::kMaxKeyLength, 'K') + " 1").c_str()));
    EXPECT_EQ(m_asserts.count(), again);
}

TEST_F(ConfigurationFile, SystemConfigurationFromTheFile) {
    SystemConfiguration system;
    SerialNoConf serial;
    writeFile("! comment line\r\n"
              "!BOOM_3 1\r\n"
              "BOOM_2 1 0\r\n"
              "boom_4 1\r\n"
              "\r\n"
              "DISP_2 1\n"
              "BOOM1_IO_2 1\r\n"
              "BOOM2_DECT3_8 1 1\r\n"
              "CENTRAL_IOT2_3 1\r\n"
              "USE_MACHINE_TYPE 300\r\n"
              "SERIAL_NO_HIGH 12\r\n"
              "SERIAL_NO_LOW 3405\r\n"
              "DISP_2 0 1\r\n");
    EXPECT_TRUE(loadAllConfigurations());
    EXPECT_TRUE(isOneValueForm());
    EXPECT_FALSE(defaultsUsed());
    EXPECT_TRUE(system.isBoomConfigured(0));
    EXPECT_FALSE(system.isBoomConfigured(1));
    EXPECT_EQ(system.entry(SystemConfiguration::BOOM_2).setValue, 1);
    EXPECT_FALSE(system.isBoomConfigured(2));
    EXPECT_FALSE(system.isBoomConfigured(3));
    EXPECT_TRUE(system.isDisplayPresent(1)); // the later line wins
    EXPECT_EQ(system.machineType(), 255);
    ZEBList<std::int32_t> list;
    EXPECT_EQ(system.collectBoomIoModules(0, list), 1);
    EXPECT_EQ(*list.begin(), 1);
    EXPECT_EQ(system.collectBoomDecT3Modules(1, list), 1);
    EXPECT_EQ(*list.begin(), 7);
    EXPECT_EQ(system.collectCentralIoT2Modules(list), 1);
    EXPECT_EQ(*list.begin(), 2);
    EXPECT_STREQ(serial.serialNumberText().text(), "0012003405");
    EXPECT_STREQ(serial.formatSerialNumber().text(), "0012 0034 05");
    EXPECT_TRUE(printed("Configuration loaded with CfgId = 171 \n"));
}

TEST_F(ConfigurationFile, MissingFileKeepsTheDefaults) {
    SystemConfiguration system;
    SerialNoConf serial;
    CheckSumConfiguration checksum;
    EXPECT_TRUE(loadAllConfigurations());
    EXPECT_TRUE(defaultsUsed());
    EXPECT_TRUE(printed("Config not loaded, defaults are used"));
    EXPECT_TRUE(system.isBoomPresent(0));
    ZEBList<std::int32_t> list;
    EXPECT_EQ(system.collectPresentBooms(list), 1);
    EXPECT_EQ(system.collectCentralUnits(list), 1); // boom 1 only (unit of (0, 0))
    EXPECT_STREQ(serial.serialNumberText().text(), "1234567890");
    EXPECT_STREQ(serial.formatSerialNumber().text(), "1234 5678 90");
    EXPECT_FALSE(checksum.isChecked());
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0], std::make_pair(-99951, -3));
    // Every entry of every record, the part records included, keeps its default, and every
    // record is ready all the same.
    const auto records = recordsOf(system, {&serial, &checksum});
    EXPECT_EQ(offDefault(records), std::vector<std::string>{});
    for (const Configuration* record : records) {
        EXPECT_TRUE(record->isReady()) << record->recordId();
    }
    EXPECT_TRUE(allConfigurationsReady());
    EXPECT_EQ(m_asserts.count(), 0);

    // An empty file gives the same values.
    writeFile("");
    SystemConfiguration fromEmpty;
    EXPECT_TRUE(fromEmpty.load());
    for (std::int32_t i = 0; i < SystemConfiguration::SYSTEM_PARAM_COUNT; ++i) {
        EXPECT_EQ(fromEmpty.value(i), system.value(i)) << i;
    }
}

TEST_F(ConfigurationFile, ChecksumLineEndsTheFile) {
    SystemConfiguration system;
    CheckSumConfiguration checksum;
    writeFile("BOOM_2 1 1\r\n");
    ASSERT_TRUE(zeb::hw::writeConfigChecksum(path().c_str()));
    {
        std::ofstream out(path(), std::ios::binary | std::ios::app);
        out << "BOOM_3 1 1\r\n";
    }
    EXPECT_TRUE(loadAllConfigurations());
    EXPECT_TRUE(checksum.isChecked());
    EXPECT_TRUE(g_events.empty());
    EXPECT_TRUE(system.isBoomPresent(1));
    EXPECT_FALSE(system.isBoomConfigured(2)); // after the checksum line: not taken
}

TEST_F(ConfigurationFile, DamagedChecksumLineIsReportedAndOnlyTheCheckFails) {
    SystemConfiguration system;
    SerialNoConf serial;
    CheckSumConfiguration checksum;
    writeFile("BOOM_2 1 1\r\nSERIAL_NO_HIGH 12 12\r\n");
    ASSERT_TRUE(zeb::hw::writeConfigChecksum(path().c_str()));
    std::string text;
    {
        std::ifstream in(path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        text = s.str();
    }
    const auto at = text.find("CHECKSUM");
    ASSERT_NE(at, std::string::npos);
    const std::string intact = text;
    for (const bool damageValue : {true, false}) {
        SCOPED_TRACE(damageValue ? "value of the checksum line changed" : "a covered line changed");
        resetStartUpForTest();
        g_events.clear();
        for (Configuration* record : std::vector<Configuration*>{&system, &serial, &checksum}) {
            record->clearReady();
            record->restoreDefaults();
        }
        for (int number = 1; number <= 5; ++number) {
            system.part(number).clearReady();
        }
        text = intact;
        if (damageValue) {
            text[text.size() - 3] = text[text.size() - 3] == '0' ? '1' : '0';
        } else {
            text[text.find("12 12") + 3] = '9'; // SERIAL_NO_HIGH 12 92
        }
        writeFile(text);
        EXPECT_TRUE(loadAllConfigurations());
        // The check fails: CHECKSUM stays at its default 0, and the event comes once, from
        // process -3 of the own node.
        EXPECT_FALSE(checksum.isChecked());
        EXPECT_EQ(checksum.value(0), 0);
        ASSERT_EQ(g_events.size(), 1u);
        EXPECT_EQ(g_events[0], std::make_pair(CheckSumConfiguration::kEventChecksumErrorConfFile, -3));
        // The other records take the file as it stands; a file was there, so no defaults were
        // used. (Only the checksum record reacts to a failed check; the system starter then
        // leaves the file unstamped.)
        EXPECT_FALSE(defaultsUsed());
        EXPECT_EQ(offDefault(recordsOf(system, {&checksum})), std::vector<std::string>{"BOOM_2=1"});
        EXPECT_EQ(serial.serialNumberHigh(), damageValue ? 12 : 92);
    }
}

TEST_F(ConfigurationFile, OverLongLineIsRefusedWhole) {
    SystemConfiguration system;
    SerialNoConf serial;
    const std::string pad(Configuration::kMaxLineLength, ' ');
    // A comment whose tail would read as an entry line; an entry whose value lies past the
    // limit (its head alone would read as the one-value BOOM_4 1); an over-long key; then
    // lines of exactly the limit, which are still taken.
    const std::string comment = "!" + std::string(Configuration::kMaxLineLength - 1, '-') + "BOOM_3 1 1";
    const std::string entry = "BOOM_4 1" + pad + "0";
    std::string atLimit = "DISP_2 1 1";
    atLimit += std::string(Configuration::kMaxLineLength - atLimit.size(), ' ');
    writeFile(comment + "\r\n" + entry + "\n" + std::string(250, 'K') + " 1 1\r\n" + atLimit + "\r\n" +
              "BOOM_2 1 1\r\n");
    std::vector<std::string> lines;
    ASSERT_TRUE(readConfigurationLines(path(), lines));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], atLimit);
    int overLong = 0;
    for (const auto& report : m_asserts.reports()) {
        overLong += report.first.find("configuration line longer than 298 characters") != std::string::npos;
    }
    EXPECT_EQ(overLong, 2);

    EXPECT_TRUE(loadAllConfigurations());
    EXPECT_FALSE(defaultsUsed());
    EXPECT_FALSE(isOneValueForm());
    EXPECT_TRUE(m_asserts.contains("key too long"));
    // BOOM_3 and BOOM_4 keep their defaults; only the well-formed lines are taken.
    EXPECT_EQ(offDefault(recordsOf(system, {&serial})), (std::vector<std::string>{"DISP_2=1", "BOOM_2=1"}));
}

TEST_F(ConfigurationFile, WriteActualConfigurationMatchesGolden) {
    ConfigurationController controller;
    CheckSumConfiguration checksum;
    BaseVersion version;
    SerialNoConf serial;
    TestRecord record;
    writeFile("SERIAL_NO_HIGH 12\r\nSERIAL_NO_LOW 3405\nTEST_RANGE 5 7\r\nTEST_FLAG 0\r\n");
    loadAllConfigurations();
    ASSERT_TRUE(writeActualConfiguration());
    std::ifstream in(path(), std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    std::ifstream golden(std::filesystem::path(__FILE__).parent_path() / "data" /
                             "ActualConfiguration.golden",
                         std::ios::binary);
    ASSERT_TRUE(golden.good());
    std::stringstream expected;
    expected << golden.rdbuf();
    EXPECT_EQ(written.str(), expected.str());

    std::vector<std::string> lines;
    listAllConfigurations(lines);
    ASSERT_EQ(lines.size(), 2u + 1u + 1u + 2u + 2u);
    EXPECT_EQ(lines.back(), "TEST_FLAG                      0");
}

TEST_F(ConfigurationFile, ConflictingFileNameIsReported) {
    TestRecord record;
    const int before = m_asserts.count();
    Configuration other(5, "OTHER.TXT", 0);
    EXPECT_EQ(m_asserts.count() - before, 2);
    EXPECT_STREQ(configurationFileName().text(), "SYSCONF.TXT");
    Configuration negative(6, "", -3);
    EXPECT_EQ(negative.entryCount(), 0);
    EXPECT_EQ(negative.entry(0).key.length(), 0); // spare entry, with an assertion
    EXPECT_EQ(m_asserts.count() - before, 4);
}

TEST_F(ConfigurationFile, StartUpStateAndFlags) {
    EXPECT_EQ(startUpState(), 0);
    setConfigurationComplete();
    EXPECT_EQ(startUpState(), 1);
    EXPECT_TRUE(isConfigurationComplete());
    setSystemPrestarted();
    EXPECT_EQ(startUpState(), 7);
    setSystemStarted();
    EXPECT_EQ(startUpState(), 11);
    EXPECT_TRUE(isSystemStarted() && isSystemPrestarted());
    setStartUpState(3);
    EXPECT_EQ(startUpState(), 3);
    EXPECT_TRUE(isSystemStarted());
    EXPECT_FALSE(isIoInitialized());
    setIoInitialized();
    EXPECT_TRUE(isIoInitialized());
}

namespace {
// A record whose value is a text: takes the word after its key.
class TextRecord : public Configuration {
public:
    TextRecord() : Configuration(90, "SYSCONF.TXT", 1, &m_text) { defineEntry(0, "SITE_NAME", 0, 0, 0); }
    bool setTextValue(const char* text) override {
        m_text = text;
        return true;
    }
    bool writeTextEntries(std::vector<std::string>& lines) override {
        lines.push_back("SITE_NAME " + m_text);
        return true;
    }
    void listTextValues(std::vector<std::string>& lines) override { lines.push_back("site " + m_text); }
    std::string m_text;
};
} // namespace

TEST_F(ConfigurationFile, TextRecordsAndControllerKeepTheirOwnWays) {
    TextRecord text;
    ConfigurationController controller;
    writeFile("SITE_NAME north-pit\r\nLOAD_FAILED 1 1\r\n");
    EXPECT_TRUE(loadAllConfigurations());
    EXPECT_EQ(text.m_text, "north-pit");
    EXPECT_FALSE(controller.isLoadFailed()); // never read from the file
    controller.setModuleFailed();
    EXPECT_TRUE(controller.isModuleFailed());
    std::vector<std::string> lines;
    listAllConfigurations(lines);
    EXPECT_EQ(lines.front(), "site north-pit");
    text.writeToFile(lines);
    EXPECT_EQ(lines.back(), "SITE_NAME north-pit");

    // applySetValues makes the set values current.
    TestRecord record;
    record.applyLine("TEST_RANGE 4 1");
    record.applySetValues();
    EXPECT_EQ(record.value(0), 4);
}
