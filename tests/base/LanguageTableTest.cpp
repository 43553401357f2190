#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Base/Base/Source/Configuration.h"
#include "Base/Base/Source/EventMap.h"
#include "Base/Base/Source/LanguageConfiguration.h"
#include "Base/Base/Source/StringTable.h"
#include "tests/support/AssertReportRecorder.h"
#include "tests/support/TempFolder.h"

using namespace zeb::globalization;
using zeb::eventreport::EventMap;
using zeb::eventreport::EventMapItem;

namespace {

// Writes the text as UTF-16 little-endian with its byte-order mark.
void writeWide(const std::string& path, const std::u16string& text) {
    std::ofstream out(path, std::ios::binary);
    out.put(static_cast<char>(0xFF));
    out.put(static_cast<char>(0xFE));
    for (char16_t c : text) {
        out.put(static_cast<char>(c & 0xFF));
        out.put(static_cast<char>(c >> 8));
    }
}

void writeUtf8(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::u16string textOf(StringTable& table, std::int32_t id) {
    ZEBStringUC out;
    table.text(id, out);
    return std::u16string(out.text(), static_cast<std::size_t>(out.length()));
}

const char16_t* const kLangConf = u"; further languages\r\n"
                                  u"[LANG_DEF]\r\n"
                                  u"id=LANGUAGE_FINNISH\r\n"
                                  u"filename=FIN_TBL.TXT\r\n"
                                  u"name=Suomi\r\n"
                                  u"bitmap=FLAG_FI\r\n"
                                  u"doctags=1,2,30\r\n"
                                  u"[LANG_DEF]\r\n"
                                  u"id =LANGUAGE_BROKEN\r\n" // blank before '=': not the field "id"
                                  u"filename=BRK_TBL.TXT\r\n"
                                  u"name=Broken\r\n"
                                  u"[LANG_DEF]\r\n"
                                  u"id=LANGUAGE_GERMAN\r\n"
                                  u"filename=GER_TBL.TXT\r\n"
                                  u"name=Deutsch [de]\r\n" // a '[' makes it a section line: no name yet
                                  u"name=Deutsch\r\n"
                                  u"bitmap=FLAG_DE\r\n"
                                  u"doctags=4,x\r\n"
                                  u"[LANG_DEF]\r\n"
                                  u"id=LANGUAGE_NAMELESS\r\n"
                                  u"filename=NON_TBL.TXT\r\n"
                                  u"[END]\r\n"
                                  u"[LANG_DEF]\r\n"
                                  u"id=LANGUAGE_AFTER_END\r\nfilename=A.TXT\r\nname=A\r\n";

class LanguageFiles : public ::testing::Test {
protected:
    void SetUp() override {
        resetStartUpForTest();
        resetGeneratedIdsForTest();
        setConfigurationFolder(m_folder.path());
        setSelectedLanguageAccess(nullptr, nullptr);
    }
    void TearDown() override {
        setSelectedLanguageAccess(nullptr, nullptr);
        StringTable::setTableSize(StringTable::kDefaultTableSize);
        setConfigurationFolder("");
        resetStartUpForTest();
    }
    std::string file(const char* name) const { return m_folder.file(name); }

    zeb::test::AssertReportRecorder m_asserts;
    zeb::test::TempFolder m_folder{"h8lang"};
};

} // namespace

TEST_F(LanguageFiles, LangConfDefinitionsAreKeptOrDropped) {
    writeWide(file("LANGCONF.TXT"), kLangConf);
    LanguageOptionImpl option(file("LANGCONF.TXT"));
    ASSERT_EQ(option.languageCount(), 2);
    const auto& items = option.languages();
    EXPECT_STREQ(items[0].key.text(), "LANGUAGE_FINNISH");
    EXPECT_STREQ(items[0].tableFile.text(), "FIN_TBL.TXT");
    EXPECT_TRUE(items[0].name == ZEBStringUC(u"Suomi"));
    EXPECT_EQ(items[0].bitmapId, -9964);
    EXPECT_EQ(items[0].documentTags, (std::vector<std::int32_t>{1, 2, 30}));
    EXPECT_STREQ(items[1].key.text(), "LANGUAGE_GERMAN");
    EXPECT_TRUE(items[1].name == ZEBStringUC(u"Deutsch"));
    EXPECT_EQ(items[1].bitmapId, -9963);
    EXPECT_EQ(items[1].documentTags, (std::vector<std::int32_t>{4}));
    EXPECT_TRUE(m_asserts.contains("(x)"));

    // Read once: a changed file is not read again.
    writeWide(file("LANGCONF.TXT"), u"");
    EXPECT_EQ(option.languageCount(), 2);
}

TEST_F(LanguageFiles, MissingLangConfLeavesTheBuiltInLanguages) {
    LanguageOptionImpl option(file("LANGCONF.TXT"));
    EXPECT_EQ(option.languageCount(), 0);
    LanguageConfigurationImpl languages(option);
    EXPECT_EQ(languages.count(), 2);
    EXPECT_STREQ(languages.tableFileName(1).text(), "SWE_TBL.TXT");
    EXPECT_EQ(languages.indexOf("LANGUAGE_SWEDISH"), 1);
    EXPECT_EQ(languages.indexOf("LANGUAGE_KLINGON"), 0);
    EXPECT_TRUE(languages.languageItem(1).name == ZEBStringUC(u"Svenska"));
    const int before = m_asserts.count();
    EXPECT_TRUE(languages.tableFileName(2).isEmpty());
    EXPECT_EQ(m_asserts.count() - before, 1);
    LanguageOptionImpl none("");
    EXPECT_TRUE(m_asserts.contains("No file to load"));
}

TEST_F(LanguageFiles, EnabledLanguagesFromSysconf) {
    // The same text as UTF-8 without a mark reads alike.
    std::u16string wide = kLangConf;
    std::string narrow(wide.begin(), wide.end());
    writeUtf8(file("LANGCONF.TXT"), narrow);
    writeUtf8(file("SYSCONF.TXT"), "LANGUAGE_GERMAN 1\r\n");
    LanguageOptionImpl option(file("LANGCONF.TXT"));
    LanguageConfiguration configuration(option);
    EXPECT_EQ(configuration.entryCount(), 2);
    EXPECT_TRUE(configuration.load());
    EXPECT_EQ(configuration.selectableLanguageCount(), 3);
    EXPECT_EQ(configuration.languages().indexOf("LANGUAGE_GERMAN"), 3);
    EXPECT_EQ(configuration.languages().languageItem(3).index, 3);
    EXPECT_STREQ(configuration.tableFileName(3).text(), "GER_TBL.TXT");
    EXPECT_TRUE(configuration.languages().documentTags(1).empty());
}

TEST_F(LanguageFiles, LanguageRecordTravelsPacked) {
    writeWide(file("LANGCONF.TXT"), kLangConf);
    LanguageOptionImpl option(file("LANGCONF.TXT"));
    LanguageConfiguration sender(option);
    ASSERT_EQ(sender.entryCount(), 2);
    sender.setValue(1, 1);
    std::uint8_t bytes[8];
    // Record id, then one bit per language: the second one set.
    EXPECT_EQ(sender.pack(bytes), 2);
    EXPECT_EQ(bytes[0], 170);
    EXPECT_EQ(bytes[1], 0x02);

    LanguageConfiguration receiver(option);
    EXPECT_TRUE(receiver.unpack(bytes));
    EXPECT_EQ(receiver.value(0), 0);
    EXPECT_EQ(receiver.value(1), 1);
    bytes[0] = 171;
    receiver.setValue(1, 0);
    EXPECT_FALSE(receiver.unpack(bytes));
    EXPECT_EQ(receiver.value(1), 0);
}

TEST_F(LanguageFiles, StringTableLinesAndFallbacks) {
    writeWide(file("LANGCONF.TXT"), kLangConf);
    writeWide(file("ENG_TBL.TXT"), u"17 \"Seventeen\"\r\n"
                                   u"STR_OK=\"OK\"\r\n"
                                   u"  -15 \"Assert\"\r\n"
                                   u"#define STR_CANCEL \"Cancel\"\r\n"
                                   u"only \"one quote\r\n"
                                   u"\"no id\"\r\n"
                                   u"17 \"Seventeen again\"\r\n"
                                   u"STR\"nameless\"\r\n");
    writeWide(file("SWE_TBL.TXT"), u"STR_CANCEL=\"Avbryt\"\r\nSTR_OK=\"Ok\"\r\n17 \"Sjutton\"\r\n");
    writeWide(file("FIN_TBL.TXT"), u"17 \"Seitsemantoista\"\r\n18 \"Kahdeksantoista\"\r\n");
    writeWide(file("GER_TBL.TXT"), u"17 \"Siebzehn\"\r\n");
    LanguageOptionImpl option(file("LANGCONF.TXT"));
    LanguageConfiguration languages(option);
    StringTable table(languages);
    ASSERT_TRUE(table.englishLoaded());
    ASSERT_TRUE(table.swedishLoaded());

    EXPECT_EQ(table.symbolicId("STR_OK"), -60001);
    EXPECT_EQ(table.symbolicId("STR_CANCEL"), -60002);
    EXPECT_EQ(textOf(table, 17), u"Seventeen again");
    EXPECT_EQ(textOf(table, -60001), u"OK");
    EXPECT_EQ(textOf(table, -15), u"Assert");
    EXPECT_EQ(textOf(table, 0), u"nameless"); // the last line for id 0 wins
    EXPECT_EQ(textOf(table, 99), u"UNDEFINED");

    EXPECT_TRUE(table.selectLanguage(1));
    EXPECT_EQ(table.currentLanguage(), 1);
    EXPECT_EQ(textOf(table, -60002), u"Avbryt");
    EXPECT_EQ(textOf(table, -60001), u"Ok");
    EXPECT_EQ(textOf(table, 99), u"ODEFINIERAD");

    // Further languages share one map: ids missing from the second keep the first's texts.
    EXPECT_TRUE(table.selectLanguage(2));
    EXPECT_EQ(textOf(table, 17), u"Seitsemantoista");
    EXPECT_TRUE(table.selectLanguage(3));
    EXPECT_EQ(textOf(table, 17), u"Siebzehn");
    EXPECT_EQ(textOf(table, 18), u"Kahdeksantoista");
    EXPECT_EQ(textOf(table, 19), u"UNDEFINED");

    // A language without a table file falls back to English.
    const int before = m_asserts.count();
    EXPECT_FALSE(table.selectLanguage(4));
    EXPECT_EQ(m_asserts.count() - before, 1);
    EXPECT_EQ(table.currentLanguage(), 0);
    EXPECT_EQ(table.languageCount(), 2);
}

TEST_F(LanguageFiles, MissingTablesAnswerTheirDefaults) {
    LanguageOptionImpl option(file("LANGCONF.TXT"));
    LanguageConfiguration languages(option);
    StringTable table(languages);
    EXPECT_FALSE(table.englishLoaded());
    EXPECT_EQ(textOf(table, 17), u"UNDEFINED");
    table.setSelectedLanguage(1);
    EXPECT_EQ(textOf(table, 17), u"ODEFINIERAD");
    EXPECT_FALSE(table.selectLanguage(2));
    EXPECT_EQ(table.selectedLanguage(), 0);
}

TEST_F(LanguageFiles, FullTableLosesNewEntries) {
    writeWide(file("ENG_TBL.TXT"), u"1 \"a\"\r\n2 \"b\"\r\n3 \"c\"\r\n1 \"A\"\r\n");
    StringTable::setTableSize(2);
    LanguageOptionImpl option(file("LANGCONF.TXT"));
    LanguageConfiguration languages(option);
    StringTable table(languages);
    EXPECT_EQ(textOf(table, 1), u"A");
    EXPECT_EQ(textOf(table, 3), u"UNDEFINED");
    EXPECT_GE(m_asserts.count(), 1);
}

TEST(EventMap, FrameworkEvents) {
    zeb::test::AssertReportRecorder asserts;
    EventMap map(250);
    zeb::eventreport::registerBaseEvents(&map);
    EXPECT_EQ(map.count(), 35);
    EventMapItem item;
    map.lookup(-99964, item);
    EXPECT_STREQ(item.key.text(), "EV_ASSERT");
    EXPECT_EQ(item.textId, -15);
    EXPECT_TRUE(item.shown);
    EXPECT_EQ(item.stateItem.itemId(), -1);

    const struct {
        std::int32_t id;
        const char* key;
        std::int32_t eventClass, logMode, dialog, textId;
        bool shown;
        std::int32_t stateItem;
    } rows[] = {
        {-99954, "EV_UNABLE_TO_OPEN_FILE_LOG_ONLY", 0, 2, 0, -40, false, -1},
        {-99966, "EV_LOG_C_CAN", 1, 2, 1, -44, false, -1},
        {-99943, "EV_WLAN_ERROR", 1, 1, 0, -108, true, -1},
        {-99938, "EV_ACL_CHANGED", 1, 2, 0, -366, false, -377},
        {-99937, "EV_OS_DATADISK_ERROR", 2, 2, 0, -367, true, -1},
        {-99971, "EV_BOOM_ALLOCATED_OR_PUMP_MOTOR_STARTED", 1, 2, 0, -56, true, -1},
    };
    for (const auto& r : rows) {
        EventMapItem found;
        ASSERT_TRUE(map.findByName(r.key, found)) << r.key;
        EXPECT_EQ(found.eventId, r.id) << r.key;
        EXPECT_EQ(found.eventClass, r.eventClass) << r.key;
        EXPECT_EQ(found.logMode, r.logMode) << r.key;
        EXPECT_EQ(found.dialog, r.dialog) << r.key;
        EXPECT_EQ(found.textId, r.textId) << r.key;
        EXPECT_EQ(found.shown, r.shown) << r.key;
        EXPECT_EQ(found.stateItem.itemId(), r.stateItem) << r.key;
        EXPECT_EQ(found.auxiliary, -1);
        EXPECT_EQ(found.routing, -1);
        EXPECT_FALSE(found.notLogged || found.toHandler);
    }
    EventMapItem remote = map.item(-99946);
    EventMapItem monitor = map.item(-99939);
    EXPECT_NE(remote.dialogId, 0);
    EXPECT_NE(monitor.dialogId, 0);
    EXPECT_NE(remote.dialogId, monitor.dialogId);

    std::vector<EventMapItem> all;
    ASSERT_TRUE(map.allEvents(all));
    ASSERT_EQ(all.size(), 35u);
    EXPECT_EQ(all.front().eventId, -99998);
    EXPECT_EQ(all.back().eventId, -99937);
    for (std::size_t i = 1; i < all.size(); ++i) {
        EXPECT_LT(all[i - 1].eventId, all[i].eventId);
    }
    EXPECT_EQ(asserts.count(), 0);
}

TEST(EventMap, UnknownIdsAndCapacity) {
    zeb::test::AssertReportRecorder asserts;
    EventMap map(2);
    EventMapItem item;
    item.textId = 77;
    map.lookup(5, item);
    EXPECT_EQ(item.textId, 77);
    EXPECT_STREQ(map.lastError().text(), "Unknown event id: 5");
    EXPECT_EQ(asserts.count(), 1);
    EXPECT_EQ(map.item(5).eventId, EventMapItem::kNoEvent); // added as a default item
    EXPECT_EQ(map.count(), 1);
    map.define(EventMapItem(DataBaseIdent(), -1, "EV_A", false, true, false, 0, 1, 0, 0, 0, 1, -1));
    map.define(EventMapItem(DataBaseIdent(), -1, "EV_B", false, true, false, 0, 2, 0, 0, 0, 2, -1));
    EXPECT_EQ(map.count(), 2);
    EXPECT_EQ(asserts.count(), 2);
    EventMapItem found;
    EXPECT_FALSE(map.findByName("EV_B", found));
    EXPECT_TRUE(map.findByName("EV_A", found));

    EventMap none(0);
    std::vector<EventMapItem> all(3);
    EXPECT_FALSE(none.allEvents(all));
    EXPECT_EQ(all.size(), 3u);
}
