#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Base/Base/Source/Configuration.h"
#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBBasic/Source/ZEBStringUC.h"

// Reads the lines of a 16-bit text file: UTF-16 little-endian after the byte-order mark
// FF FE, otherwise UTF-8 (with or without its mark). Line ends (LF, CR LF) are removed and a
// line keeps at most maxLength characters. False when the file cannot be opened.
bool readWideTextLines(const std::string& path, std::vector<std::u16string>& lines, std::size_t maxLength);

// Ids of the built-in constants of the framework and of the language pictures: one run from
// -10000 upward; the framework's 36 constants take its first values.
namespace zeb::globalization {
constexpr std::int32_t kFirstGeneratedId = -10000;
constexpr std::int32_t kBuiltInGeneratedIds = 36;
// The id of the framework's built-in constant number k (0..35).
constexpr std::int32_t builtInGeneratedId(std::int32_t k) {
    return kFirstGeneratedId + k;
}
// The next id after the built-in ones (-9964 for the first call).
std::int32_t nextGeneratedId();
// Test support: the run starts over after the built-in ids.
void resetGeneratedIdsForTest();

// The display description of one language.
struct LanguageItem {
    ZEBStringUC name;
    std::int32_t index = 0;
    ZEBString bitmapName;
    std::int32_t bitmapId = 0;
};

// One language of LANGCONF.TXT.
struct LanguageOptionItem {
    ZEBStringUC name;
    ZEBString tableFile;
    ZEBString key;
    ZEBString bitmap;
    std::int32_t bitmapId = 0;
    std::vector<std::int32_t> documentTags;
};

class ILanguageOption {
public:
    virtual ~ILanguageOption() = default;
    virtual int languageCount() = 0;
    virtual const std::vector<LanguageOptionItem>& languages() = 0;
    virtual void load() = 0;
};

// The further languages described in LANGCONF.TXT; read once, on first request.
class LanguageOptionImpl : public ILanguageOption {
public:
    static constexpr std::size_t kMaxLineLength = 1024;

    // path: the file in the host file system; an empty path is the assertion "No file to load".
    explicit LanguageOptionImpl(const std::string& path);
    // The program's one option object, over LANGCONF.TXT on disk 1.
    static LanguageOptionImpl& instance();

    int languageCount() override;
    const std::vector<LanguageOptionItem>& languages() override;
    void load() override;

private:
    std::mutex m_mutex; // "LanguageOptionImplMutex"
    std::string m_path;
    bool m_loaded = false;
    std::vector<LanguageOptionItem> m_items;
};

class ILanguageConfiguration {
public:
    virtual ~ILanguageConfiguration() = default;
    virtual std::int32_t indexOf(const char* key) const = 0;
    virtual ZEBString tableFileName(std::int32_t index) const = 0;
    virtual ZEBString configurationKey(std::int32_t index) const = 0;
    virtual LanguageItem languageItem(std::int32_t index) const = 0;
    virtual std::vector<std::int32_t> documentTags(std::int32_t index) const = 0;
};

// Numbers the languages: 0 English, 1 Swedish, 2 onwards those of LANGCONF.TXT.
class LanguageConfigurationImpl : public ILanguageConfiguration {
public:
    explicit LanguageConfigurationImpl(ILanguageOption& option);

    // 0 for an unknown key.
    std::int32_t indexOf(const char* key) const override;
    // An index outside the languages is an assertion and gives an empty answer.
    ZEBString tableFileName(std::int32_t index) const override;
    ZEBString configurationKey(std::int32_t index) const override;
    LanguageItem languageItem(std::int32_t index) const override;
    std::vector<std::int32_t> documentTags(std::int32_t index) const override;
    std::int32_t count() const { return static_cast<std::int32_t>(m_files.size()); }

private:
    bool valid(std::int32_t index) const;

    std::vector<ZEBString> m_files;
    std::vector<ZEBString> m_keys;
    std::vector<LanguageItem> m_items;
    std::vector<std::vector<std::int32_t>> m_tags;
    ILanguageOption& m_option;
};

} // namespace zeb::globalization

// The configuration record of the further languages: one entry (0..1) per LANGCONF
// language, enabled by its key in SYSCONF.TXT.
class LanguageConfiguration : public Configuration {
public:
    static constexpr std::int32_t kRecordId = 170;

    explicit LanguageConfiguration(zeb::globalization::ILanguageOption& option);
    // Created on first use under the singleton lock, over the program's option object.
    static LanguageConfiguration& instance();
    static bool exists();

    // 2 plus the enabled further languages.
    std::int32_t selectableLanguageCount() const;
    ZEBString tableFileName(std::int32_t index) const { return m_impl.tableFileName(index); }
    const zeb::globalization::LanguageConfigurationImpl& languages() const { return m_impl; }

private:
    zeb::globalization::LanguageConfigurationImpl m_impl;
};
