#include "Base/Base/Source/LanguageConfiguration.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Singleton.h"

bool readWideTextLines(const std::string& path, std::vector<std::u16string>& lines, std::size_t maxLength) {
    lines.clear();
    std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::string bytes;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, got);
    }
    std::fclose(file);

    std::u16string text;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          (static_cast<unsigned char>(bytes[i + 1]) << 8));
        }
    } else {
        std::size_t start = 0;
        if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
            start = 3;
        }
        ZEBStringUC wide;
        wide.fromUtf8(ZEBString(bytes.substr(start)));
        text.assign(wide.text(), static_cast<std::size_t>(wide.length()));
    }
    std::u16string line;
    auto finish = [&]() {
        if (!line.empty() && line.back() == u'\r') {
            line.pop_back();
        }
        if (line.size() > maxLength) {
            line.resize(maxLength);
        }
        lines.push_back(line);
        line.clear();
    };
    for (char16_t c : text) {
        if (c == u'\n') {
            finish();
        } else {
            line += c;
        }
    }
    if (!line.empty()) {
        finish();
    }
    return true;
}

namespace zeb::globalization {

namespace {
std::atomic<std::int32_t> s_nextGeneratedId{kFirstGeneratedId + kBuiltInGeneratedIds};

ZEBString narrow(const std::u16string& text) {
    ZEBStringUC wide(text.c_str());
    ZEBString out;
    if (!wide.toCp1252(out)) {
        ZEB_ASSERT_FORMAT("language text not convertible");
    }
    return out;
}

struct Definition {
    std::u16string fields[5];
    bool present[5] = {};
    void clear() { *this = Definition(); }
};
// Field names in the order of Definition::fields.
const char16_t* const kFieldNames[5] = {u"id", u"filename", u"name", u"bitmap", u"doctags"};
enum { F_ID, F_FILENAME, F_NAME, F_BITMAP, F_DOCTAGS };
} // namespace

std::int32_t nextGeneratedId() {
    return s_nextGeneratedId.fetch_add(1);
}
void resetGeneratedIdsForTest() {
    s_nextGeneratedId = kFirstGeneratedId + kBuiltInGeneratedIds;
}

LanguageOptionImpl::LanguageOptionImpl(const std::string& path) : m_path(path) {
    if (path.empty()) {
        ZEB_ASSERT_FORMAT("No file to load");
    }
}

LanguageOptionImpl& LanguageOptionImpl::instance() {
    static std::atomic<LanguageOptionImpl*> s_instance{nullptr};
    return createOnce(s_instance, [] { return new LanguageOptionImpl(mainDiskFilePath("LANGCONF.TXT")); });
}

int LanguageOptionImpl::languageCount() {
    load();
    return static_cast<int>(m_items.size());
}

const std::vector<LanguageOptionItem>& LanguageOptionImpl::languages() {
    load();
    return m_items;
}

void LanguageOptionImpl::load() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_loaded) {
        return;
    }
    m_loaded = true;
    std::vector<std::u16string> lines;
    if (!readWideTextLines(m_path, lines, kMaxLineLength)) {
        return;
    }
    Definition current;
    auto keep = [&]() {
        if (!current.present[F_ID] || !current.present[F_FILENAME] || !current.present[F_NAME]) {
            return;
        }
        LanguageOptionItem item;
        item.name = ZEBStringUC(current.fields[F_NAME].c_str());
        item.tableFile = narrow(current.fields[F_FILENAME]);
        item.key = narrow(current.fields[F_ID]);
        if (current.present[F_BITMAP]) {
            item.bitmap = narrow(current.fields[F_BITMAP]);
            item.bitmapId = nextGeneratedId();
        }
        if (current.present[F_DOCTAGS]) {
            const ZEBString tags = narrow(current.fields[F_DOCTAGS]);
            std::string all = tags.text();
            std::size_t start = 0;
            while (start <= all.size()) {
                const std::size_t comma = all.find(',', start);
                const std::string tag =
                    all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                char* end = nullptr;
                const long value = std::strtol(tag.c_str(), &end, 10);
                if (tag.empty() || end == tag.c_str() || *end != '\0') {
                    ZEB_ASSERT_FORMAT("%s", tag.c_str());
                } else {
                    item.documentTags.push_back(static_cast<std::int32_t>(value));
                }
                if (comma == std::string::npos) {
                    break;
                }
                start = comma + 1;
            }
        }
        m_items.push_back(item);
    };
    for (const std::u16string& line : lines) {
        std::u16string key;
        std::u16string value;
        bool hasKey = false;
        const std::size_t open = line.find(u'[');
        if (open != std::u16string::npos) {
            const std::size_t close = line.find(u']', open + 1);
            if (close != std::u16string::npos) {
                key = line.substr(open + 1, close - open - 1);
                hasKey = true;
            }
        } else {
            const std::size_t eq = line.find(u'=');
            if (eq != std::u16string::npos) {
                key = line.substr(0, eq);
                value = line.substr(eq + 1);
                hasKey = true;
            }
        }
        if (!hasKey) {
            continue;
        }
        if (key == u"END") {
            break;
        }
        if (key == u"LANG_DEF") {
            keep();
            current.clear();
            continue;
        }
        for (int f = 0; f < 5; ++f) {
            if (key == kFieldNames[f]) {
                current.fields[f] = value;
                current.present[f] = true;
            }
        }
    }
    keep();
}

LanguageConfigurationImpl::LanguageConfigurationImpl(ILanguageOption& option) : m_option(option) {
    const auto& languages = option.languages();
    m_files = {ZEBString("ENG_TBL.TXT"), ZEBString("SWE_TBL.TXT")};
    m_keys = {ZEBString("LANGUAGE_ENGLISH"), ZEBString("LANGUAGE_SWEDISH")};
    m_items = {LanguageItem{ZEBStringUC(u"English"), 0, ZEBString(), 0},
               LanguageItem{ZEBStringUC(u"Svenska"), 1, ZEBString(), 0}};
    m_tags = {{}, {}};
    std::int32_t index = 2;
    for (const LanguageOptionItem& item : languages) {
        m_files.push_back(item.tableFile);
        m_keys.push_back(item.key);
        m_items.push_back(LanguageItem{item.name, index++, item.bitmap, item.bitmapId});
        m_tags.push_back(item.documentTags);
    }
}

bool LanguageConfigurationImpl::valid(std::int32_t index) const {
    if (index < 0 || index >= count()) {
        ZEB_ASSERT_VALUE(index);
        return false;
    }
    return true;
}

std::int32_t LanguageConfigurationImpl::indexOf(const char* key) const {
    if (key == nullptr) {
        return 0;
    }
    for (std::int32_t i = 0; i < count(); ++i) {
        if (std::string(m_keys[static_cast<std::size_t>(i)].text()) == key) {
            return i;
        }
    }
    return 0;
}

ZEBString LanguageConfigurationImpl::tableFileName(std::int32_t index) const {
    return valid(index) ? m_files[static_cast<std::size_t>(index)] : ZEBString();
}

ZEBString LanguageConfigurationImpl::configurationKey(std::int32_t index) const {
    return valid(index) ? m_keys[static_cast<std::size_t>(index)] : ZEBString();
}

LanguageItem LanguageConfigurationImpl::languageItem(std::int32_t index) const {
    return valid(index) ? m_items[static_cast<std::size_t>(index)] : LanguageItem();
}

std::vector<std::int32_t> LanguageConfigurationImpl::documentTags(std::int32_t index) const {
    return valid(index) ? m_tags[static_cast<std::size_t>(index)] : std::vector<std::int32_t>();
}

} // namespace zeb::globalization

namespace {
std::atomic<LanguageConfiguration*> s_languageConfiguration{nullptr};
}

LanguageConfiguration::LanguageConfiguration(zeb::globalization::ILanguageOption& option)
    : Configuration(kRecordId, "SYSCONF.TXT", option.languageCount()), m_impl(option) {
    const auto& languages = option.languages();
    for (std::size_t k = 0; k < languages.size(); ++k) {
        defineEntry(static_cast<std::int32_t>(k), languages[k].key.text(), 0, 1, 0);
    }
}

LanguageConfiguration& LanguageConfiguration::instance() {
    if (LanguageConfiguration* p = s_languageConfiguration.load(std::memory_order_acquire)) {
        return *p;
    }
    auto& option = zeb::globalization::LanguageOptionImpl::instance();
    return createOnce(s_languageConfiguration, [&option] { return new LanguageConfiguration(option); });
}

bool LanguageConfiguration::exists() {
    return s_languageConfiguration.load() != nullptr;
}

std::int32_t LanguageConfiguration::selectableLanguageCount() const {
    std::int32_t count = 2;
    for (std::int32_t i = 0; i < entryCount(); ++i) {
        if (value(i) != 0) {
            ++count;
        }
    }
    return count;
}
