#include "Base/Base/Source/StringTable.h"

#include <atomic>
#include <cstdlib>

#include "Base/Base/Source/Configuration.h"
#include "Base/Base/Source/LanguageConfiguration.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Singleton.h"

namespace zeb::globalization {
namespace {
std::atomic<std::int32_t> s_selectedLanguage{0};
std::int32_t standInGet() {
    return s_selectedLanguage.load();
}
void standInSet(std::int32_t index) {
    s_selectedLanguage.store(index);
}
SelectedLanguageGetter s_getter = &standInGet;
SelectedLanguageSetter s_setter = &standInSet;
} // namespace

void setSelectedLanguageAccess(SelectedLanguageGetter getter, SelectedLanguageSetter setter) {
    s_getter = getter != nullptr ? getter : &standInGet;
    s_setter = setter != nullptr ? setter : &standInSet;
}
} // namespace zeb::globalization

namespace {
std::atomic<std::int32_t> s_tableSize{StringTable::kDefaultTableSize};
constexpr std::size_t kMaxTableLine = 1024;

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}
} // namespace

void StringTable::setTableSize(std::int32_t size) {
    s_tableSize = size;
}

StringTable::StringTable(LanguageConfiguration& languages)
    : m_capacity(static_cast<std::size_t>(std::max(0, s_tableSize.load()))), m_languages(languages) {
    m_englishLoaded = loadTable(0, m_english);
    m_swedishLoaded = loadTable(1, m_swedish);
}

StringTable& StringTable::instance() {
    static std::atomic<StringTable*> s_instance{nullptr};
    if (StringTable* p = s_instance.load(std::memory_order_acquire)) {
        return *p;
    }
    LanguageConfiguration& languages = LanguageConfiguration::instance();
    return createOnce(s_instance, [&languages] { return new StringTable(languages); });
}

bool StringTable::store(std::map<std::int32_t, std::u16string>& table, std::int32_t id,
                        const std::u16string& text) {
    auto it = table.find(id);
    if (it != table.end()) {
        it->second = text;
        return true;
    }
    if (table.size() >= m_capacity) {
        ZEB_ASSERT_VALUE(id);
        return false;
    }
    table.emplace(id, text);
    return true;
}

std::int32_t StringTable::symbolicId(const std::string& name) const {
    auto it = m_symbols.find(name);
    return it != m_symbols.end() ? it->second : 0;
}

bool StringTable::parseLine(const std::u16string& line, std::int32_t& id, std::u16string& text) {
    const std::size_t first = line.find(u'"');
    if (first == std::u16string::npos) {
        return false;
    }
    const std::size_t second = line.find(u'"', first + 1);
    if (second == std::u16string::npos) {
        return false;
    }
    text = line.substr(first + 1, second - first - 1);
    const std::u16string prefix = line.substr(0, first);
    id = 0;
    const std::size_t str = prefix.find(u"STR");
    if (str != std::u16string::npos) {
        std::size_t end = str;
        while (end < prefix.size() && !isBlank(prefix[end])) {
            ++end;
        }
        if (end == prefix.size()) {
            end = prefix.find(u'=', str);
        }
        if (end != std::u16string::npos) {
            std::string name;
            for (std::size_t i = str; i < end; ++i) {
                name += static_cast<char>(prefix[i] < 0x100 ? prefix[i] : '?');
            }
            auto it = m_symbols.find(name);
            if (it != m_symbols.end()) {
                id = it->second;
            } else if (m_symbols.size() >= m_capacity) {
                ZEB_ASSERT_FORMAT("%s", name.c_str());
                id = 0;
            } else {
                id = m_nextSymbolicId--;
                m_symbols.emplace(name, id);
            }
        }
        return true;
    }
    std::string digits;
    for (char16_t c : prefix) {
        digits += static_cast<char>(c < 0x80 ? c : ' ');
    }
    id = static_cast<std::int32_t>(std::strtol(digits.c_str(), nullptr, 10));
    return true;
}

bool StringTable::loadTable(std::int32_t language, std::map<std::int32_t, std::u16string>& table) {
    const ZEBString name = m_languages.tableFileName(language);
    if (name.isEmpty()) {
        return false;
    }
    std::vector<std::u16string> lines;
    if (!readWideTextLines(mainDiskFilePath(name.text()), lines, kMaxTableLine)) {
        return false;
    }
    for (const std::u16string& line : lines) {
        std::int32_t id = 0;
        std::u16string text;
        if (parseLine(line, id, text)) {
            store(table, id, text);
        }
    }
    return true;
}

void StringTable::setSelectedLanguage(std::int32_t index) {
    zeb::globalization::s_setter(index);
}
std::int32_t StringTable::selectedLanguage() {
    return zeb::globalization::s_getter();
}

void StringTable::text(std::int32_t id, ZEBStringUC& out) {
    const std::int32_t language = selectedLanguage();
    const std::map<std::int32_t, std::u16string>* table = &m_further;
    const char16_t* missing = u"UNDEFINED";
    if (language == 0) {
        table = m_englishLoaded ? &m_english : nullptr;
    } else if (language == 1) {
        table = m_swedishLoaded ? &m_swedish : nullptr;
        missing = u"ODEFINIERAD";
    }
    if (table != nullptr) {
        auto it = table->find(id);
        if (it != table->end()) {
            out = ZEBStringUC(it->second.c_str());
            return;
        }
    }
    out = ZEBStringUC(missing);
}

bool StringTable::selectLanguage(std::int32_t index) {
    if (index == 0 || index == 1) {
        setSelectedLanguage(index);
        return true;
    }
    // The further map is not emptied: ids missing from this table keep an earlier one's texts.
    if (loadTable(index, m_further)) {
        setSelectedLanguage(index);
        return true;
    }
    setSelectedLanguage(0);
    return false;
}

std::int32_t StringTable::languageCount() {
    return m_languages.selectableLanguageCount();
}

zeb::globalization::LanguageItem StringTable::languageItem(std::int32_t index) {
    return m_languages.languages().languageItem(index);
}
