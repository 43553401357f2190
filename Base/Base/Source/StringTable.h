#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Base/ZEBBasic/Source/ZEBStringUC.h"

class LanguageConfiguration;
namespace zeb::globalization {
struct LanguageItem;
}

namespace zeb::globalization {

class IStringTable {
public:
    virtual ~IStringTable() = default;
    virtual void text(std::int32_t id, ZEBStringUC& out) = 0;
    virtual bool loadTable(std::int32_t language, std::map<std::int32_t, std::u16string>& table) = 0;
    virtual void setSelectedLanguage(std::int32_t index) = 0;
    virtual std::int32_t selectedLanguage() = 0;
};

class ILanguageTable {
public:
    virtual ~ILanguageTable() = default;
    virtual bool selectLanguage(std::int32_t index) = 0;
    virtual std::int32_t currentLanguage() = 0;
    virtual std::int32_t languageCount() = 0;
    virtual LanguageItem languageItem(std::int32_t index) = 0;
};

// Where the selected language is kept: the item "LDBI_SELECTED_LANGUAGE" (-100102) of the
// own unit. Until the database takes it over, a process-wide value stands in.
using SelectedLanguageGetter = std::int32_t (*)();
using SelectedLanguageSetter = void (*)(std::int32_t);
void setSelectedLanguageAccess(SelectedLanguageGetter getter, SelectedLanguageSetter setter);

} // namespace zeb::globalization

// Operator texts by text id in the selected language. English and Swedish are read at
// construction, a further language whenever it is selected. Symbolic ids (names with "STR")
// count down from -60001 in the order they are first seen, English first.
class StringTable : public zeb::globalization::IStringTable, public zeb::globalization::ILanguageTable {
public:
    static constexpr std::int32_t kFirstSymbolicId = -60001;
    static constexpr std::int32_t kDefaultTableSize = 1500;

    explicit StringTable(LanguageConfiguration& languages);
    // The program's one table, created on first use over the language configuration.
    static StringTable& instance();
    // Size of every map of a table constructed later (the rig application sets 5000).
    static void setTableSize(std::int32_t size);

    void text(std::int32_t id, ZEBStringUC& out) override;
    bool loadTable(std::int32_t language, std::map<std::int32_t, std::u16string>& table) override;
    void setSelectedLanguage(std::int32_t index) override;
    std::int32_t selectedLanguage() override;

    bool selectLanguage(std::int32_t index) override;
    std::int32_t currentLanguage() override { return selectedLanguage(); }
    std::int32_t languageCount() override;
    zeb::globalization::LanguageItem languageItem(std::int32_t index) override;

    bool englishLoaded() const { return m_englishLoaded; }
    bool swedishLoaded() const { return m_swedishLoaded; }
    // The id of a symbolic name; 0 when it was never seen.
    std::int32_t symbolicId(const std::string& name) const;

    // The id and text of one table line; false when the line holds no quoted text.
    bool parseLine(const std::u16string& line, std::int32_t& id, std::u16string& text);

private:
    bool store(std::map<std::int32_t, std::u16string>& table, std::int32_t id, const std::u16string& text);

    bool m_englishLoaded = false;
    bool m_swedishLoaded = false;
    std::map<std::int32_t, std::u16string> m_further;
    std::map<std::int32_t, std::u16string> m_swedish;
    std::map<std::int32_t, std::u16string> m_english;
    std::map<std::string, std::int32_t> m_symbols;
    std::int32_t m_nextSymbolicId = kFirstSymbolicId;
    std::size_t m_capacity;
    LanguageConfiguration& m_languages;
};
