#include "Base/Base/Source/Configuration.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "Base/Base/Source/CanMail.h"
#include "Base/Hw/Posix/ChecksumLine.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/ConsolePrint.h"
#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/ICan.h"
#include "Base/ZEBGeneral/Source/ZEBFileInfo.h"

void markDefaultsUsed();

namespace {

struct ConfigurationRegistry {
    std::vector<Configuration*> records;
    ZEBString fileName;
    std::string folder;
    bool oneValueForm = false;
    bool readyCache = false;
    ConfigurationCanSender canSender = nullptr;
    ConfigurationEventReporter eventReporter = nullptr;
    int sendPause = 10;
};

ConfigurationRegistry& registry() {
    static ConfigurationRegistry r;
    return r;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Parses a decimal number as the line reader takes it: optional sign, digits. Gives false
// when no number starts at p or it does not fit 32 bits.
bool parseNumber(const char*& p, std::int32_t& out) {
    while (isBlank(*p)) {
        ++p;
    }
    if (*p == '\0') {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(p, &end, 10);
    if (end == p || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
        return false;
    }
    p = end;
    out = static_cast<std::int32_t>(value);
    return true;
}

// The first word of a checksum line is "CHECKSUM" (blanks, ';' and '=' separate).
bool isChecksumLine(const std::string& line) {
    std::size_t p = 0;
    auto separator = [](char c) { return c == ' ' || c == ';' || c == '=' || c == '\t'; };
    while (p < line.size() && separator(line[p])) {
        ++p;
    }
    std::size_t end = p;
    while (end < line.size() && !separator(line[end])) {
        ++end;
    }
    return line.compare(p, end - p, "CHECKSUM") == 0 && end - p == 8;
}

} // namespace

// ---------------------------------------------------------------------------------------

Configuration::Configuration(std::int32_t recordId, const char* fileName, std::int32_t entryCount,
                             void* textTarget)
    : m_recordId(recordId), m_textValued(textTarget != nullptr) {
    if (entryCount < 0) {
        ZEB_ASSERT_VALUE(entryCount);
        entryCount = 0;
    }
    m_entryCount = entryCount;
    m_entries.resize(static_cast<std::size_t>(entryCount));
    ConfigurationRegistry& r = registry();
    if (fileName != nullptr && fileName[0] != '\0') {
        if (r.fileName.isEmpty()) {
            r.fileName = fileName;
        } else if (std::strcmp(r.fileName.text(), fileName) != 0) {
            ZEB_ASSERT_FORMAT("%s", r.fileName.text());
            ZEB_ASSERT_FORMAT("%s", fileName);
        }
    }
    r.records.push_back(this);
}

Configuration::~Configuration() {
    auto& records = registry().records;
    records.erase(std::remove(records.begin(), records.end(), this), records.end());
}

ConfigItem& Configuration::entry(std::int32_t index) {
    if (index < 0 || index >= m_entryCount) {
        ZEB_ASSERT_VALUE(index);
        m_spare = ConfigItem();
        return m_spare;
    }
    return m_entries[static_cast<std::size_t>(index)];
}

const ConfigItem& Configuration::entry(std::int32_t index) const {
    return const_cast<Configuration*>(this)->entry(index);
}

void Configuration::defineEntry(std::int32_t index, const char* key, std::int32_t minimum,
                                std::int32_t maximum, std::int32_t defaultValue) {
    ConfigItem& item = entry(index);
    item.key = key;
    item.minimum = minimum;
    item.maximum = maximum;
    item.defaultValue = defaultValue;
    item.current = item.setValue = item.loaded = defaultValue;
}

int Configuration::entryBits(std::int32_t minimum, std::int32_t maximum) {
    std::int64_t range = static_cast<std::int64_t>(maximum) - minimum;
    int bits = 0;
    while (range > 0) {
        ++bits;
        range >>= 1;
    }
    return std::max(bits, 1);
}

int Configuration::packedBits() const {
    int bits = 8;
    for (const ConfigItem& item : m_entries) {
        bits += entryBits(item.minimum, item.maximum);
    }
    return bits;
}

void Configuration::sendPacked(CanMail& mail) {
    mail.length = static_cast<std::uint16_t>(pack(mail.data));
    ConfigurationCanSender sender = registry().canSender;
    if (sender != nullptr) {
        sender(mail);
    } else {
        ICan::sendMail(mail.record(), false);
    }
}

void Configuration::applySetValues() {
    if (m_textValued) {
        return;
    }
    for (ConfigItem& item : m_entries) {
        item.current = item.setValue;
    }
}

bool Configuration::writeTextEntries(std::vector<std::string>&) {
    return false;
}

void Configuration::writeToFile(std::vector<std::string>& lines) {
    if (m_textValued) {
        writeTextEntries(lines);
        return;
    }
    for (const ConfigItem& item : m_entries) {
        char text[Configuration::kMaxKeyLength + 40];
        std::snprintf(text, sizeof text, "%-30s %ld %ld", item.key.text(), static_cast<long>(item.setValue),
                      static_cast<long>(item.loaded));
        lines.emplace_back(text);
    }
}

void Configuration::markReady() {
    setReady();
}

void Configuration::restoreDefaults() {
    for (ConfigItem& item : m_entries) {
        item.current = item.defaultValue;
    }
}

bool Configuration::setTextValue(const char*) {
    return false;
}

bool Configuration::applyLine(const char* line) {
    if (line == nullptr || line[0] == '!') {
        return false;
    }
    const char* p = line;
    while (isBlank(*p)) {
        ++p;
    }
    const char* keyStart = p;
    while (*p != '\0' && !isBlank(*p) && *p != '\r' && *p != '\n') {
        ++p;
    }
    const std::size_t keyLength = static_cast<std::size_t>(p - keyStart);
    if (keyLength == 0) {
        return false;
    }
    if (keyLength > static_cast<std::size_t>(kMaxKeyLength)) {
        // Longer than any key can be: refused as a whole rather than cut to a prefix.
        ZEB_ASSERT_FORMAT("configuration key too long (%zu characters)", keyLength);
        return false;
    }
    const std::string key(keyStart, keyLength);

    if (m_textValued) {
        if (m_entryCount > 0 && key == m_entries[0].key.text()) {
            while (isBlank(*p)) {
                ++p;
            }
            const char* valueStart = p;
            while (*p != '\0' && !isBlank(*p) && *p != '\r' && *p != '\n') {
                ++p;
            }
            return setTextValue(std::string(valueStart, static_cast<std::size_t>(p - valueStart)).c_str());
        }
        return false;
    }

    ConfigItem* item = nullptr;
    for (ConfigItem& candidate : m_entries) {
        if (key == candidate.key.text()) {
            item = &candidate;
            break;
        }
    }
    if (item == nullptr) {
        return false;
    }
    std::int32_t first = 0;
    std::int32_t second = 0;
    if (!parseNumber(p, first)) {
        // A key without a value defines nothing.
        ZEB_ASSERT_FORMAT("configuration key without value: %s", key.c_str());
        return false;
    }
    if (!parseNumber(p, second)) {
        second = first;
        registry().oneValueForm = true;
    }
    std::int32_t current = second;
    std::int32_t set = first;
    if (current > item->maximum) {
        ZEB_ASSERT_FORMAT("%s %ld > %ld", key.c_str(), static_cast<long>(current),
                          static_cast<long>(item->maximum));
        current = item->maximum;
    }
    if (current < item->minimum) {
        ZEB_ASSERT_FORMAT("%s %ld < %ld", key.c_str(), static_cast<long>(current),
                          static_cast<long>(item->minimum));
        current = item->minimum;
    }
    if (set > item->maximum) {
        ZEB_ASSERT_FORMAT("%s %ld > %ld", key.c_str(), static_cast<long>(set),
                          static_cast<long>(item->maximum));
        set = item->maximum;
    }
    if (set < item->minimum) {
        ZEB_ASSERT_FORMAT("%s %ld < %ld", key.c_str(), static_cast<long>(set),
                          static_cast<long>(item->minimum));
        set = item->minimum;
    }
    item->current = current;
    item->setValue = set;
    item->loaded = current;
    return true;
}

bool Configuration::load() {
    if (m_ready) {
        return true;
    }
    std::vector<std::string> lines;
    if (readConfigurationLines(configurationFilePath(), lines)) {
        for (const std::string& line : lines) {
            applyLine(line.c_str());
        }
        setReady();
    }
    afterLoad();
    return m_ready;
}

int Configuration::pack(std::uint8_t* bytes) {
    if (m_entryCount > 56) {
        ZEB_ASSERT_VALUE(m_entryCount);
        return 0;
    }
    std::memset(bytes, 0, kPackedSize);
    bytes[0] = static_cast<std::uint8_t>(m_recordId & 0xFF);
    int bit = 8;
    int lastByte = 0;
    for (const ConfigItem& item : m_entries) {
        const int width = entryBits(item.minimum, item.maximum);
        // A value outside the limits (a disabled module: -1 below its minimum 0) travels as
        // the nearest limit, so that it cannot arrive as some other, valid value.
        const std::int64_t clamped = std::clamp<std::int64_t>(item.current, item.minimum, item.maximum);
        const std::uint64_t value = static_cast<std::uint64_t>(clamped - item.minimum);
        for (int b = 0; b < width; ++b, ++bit) {
            if (bit >= 64) {
                ZEB_ASSERT_VALUE(bit);
                break;
            }
            if ((value >> b) & 1u) {
                bytes[bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
            }
            lastByte = bit / 8;
        }
    }
    return lastByte + 1;
}

bool Configuration::unpack(const std::uint8_t* bytes) {
    if (bytes[0] != static_cast<std::uint8_t>(m_recordId & 0xFF)) {
        return false;
    }
    int bit = 8;
    for (ConfigItem& item : m_entries) {
        const int width = entryBits(item.minimum, item.maximum);
        std::int64_t value = 0;
        for (int b = 0; b < width; ++b, ++bit) {
            if (bit >= 64) {
                ZEB_ASSERT_VALUE(bit);
                break;
            }
            if ((bytes[bit / 8] >> (bit % 8)) & 1u) {
                value |= std::int64_t{1} << b;
            }
        }
        item.current = static_cast<std::int32_t>(value + item.minimum);
    }
    return true;
}

void Configuration::listValues(std::vector<std::string>& lines) {
    if (m_textValued) {
        listTextValues(lines);
        return;
    }
    for (const ConfigItem& item : m_entries) {
        char text[Configuration::kMaxKeyLength + 40];
        std::snprintf(text, sizeof text, "%-30s %ld", item.key.text(), static_cast<long>(item.current));
        lines.emplace_back(text);
    }
}

// ---------------------------------------------------------------------------------------

const std::vector<Configuration*>& allConfigurations() {
    return registry().records;
}

bool loadAllConfigurations() {
    ConfigurationRegistry& r = registry();
    r.oneValueForm = false;
    // A copy: a record's load must not disturb the walk.
    const std::vector<Configuration*> records = r.records;
    for (Configuration* record : records) {
        if (record->load()) {
            zeb::consolePrintf("Configuration loaded with CfgId = %d \n", record->recordId() & 0xFF);
        } else {
            record->setReady();
            zeb::consolePrintf("Config not loaded, defaults are used\n");
            markDefaultsUsed();
        }
    }
    return allConfigurationsReady();
}

bool allConfigurationsReady() {
    ConfigurationRegistry& r = registry();
    if (r.readyCache) {
        return true;
    }
    for (const Configuration* record : r.records) {
        if (!record->isReady()) {
            return false;
        }
    }
    r.readyCache = true;
    return true;
}

bool isOneValueForm() {
    return allConfigurationsReady() && registry().oneValueForm;
}

void sendAllPacked(CanMail& mail) {
    const std::vector<Configuration*> records = registry().records;
    for (Configuration* record : records) {
        if (registry().sendPause > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(registry().sendPause));
        }
        record->sendPacked(mail);
    }
}

void receivePacked(const std::uint8_t* bytes) {
    for (Configuration* record : registry().records) {
        if (record->unpack(bytes)) {
            record->setReady();
            return;
        }
    }
}

void listAllConfigurations(std::vector<std::string>& lines) {
    lines.clear();
    for (Configuration* record : registry().records) {
        record->listValues(lines);
    }
}

void allConfigurationsDone() {
    for (Configuration* record : registry().records) {
        record->configurationDone();
    }
}

bool writeActualConfiguration() {
    std::vector<std::string> lines = {"!===================================", "!",
                                      "! Actual Module Configuration",        "!",
                                      "!===================================", "!"};
    for (Configuration* record : registry().records) {
        lines.emplace_back("!===================================");
        record->writeToFile(lines);
        lines.emplace_back("!===================================");
        lines.emplace_back("!");
    }
    const std::string path = configurationFilePath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        ZEB_ASSERT_FORMAT("cannot write %s", path.c_str());
        return false;
    }
    bool ok = true;
    for (const std::string& line : lines) {
        ok = ok && std::fprintf(file, "%s\r\n", line.c_str()) >= 0;
    }
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

ZEBFileInfo configurationFileInfo() {
    return ZEBFileInfo(FT_DISK, DP_MAIN, registry().fileName, FF_ST, false);
}

const ZEBString& configurationFileName() {
    return registry().fileName;
}

std::string configurationFilePath() {
    return mainDiskFilePath(registry().fileName.text());
}

std::string mainDiskFilePath(const char* name) {
    ConfigurationRegistry& r = registry();
    if (!r.folder.empty()) {
        return r.folder + "/" + name;
    }
    ZEBString path;
    if (!ZEBFileInfo(FT_DISK, DP_MAIN, ZEBString(name), FF_ST, false).fullPath(path, false)) {
        return {};
    }
    return path.text();
}

void setConfigurationFolder(const std::string& folder) {
    registry().folder = folder;
}

bool readConfigurationLines(const std::string& path, std::vector<std::string>& lines) {
    lines.clear();
    if (path.empty()) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::string line;
    bool pending = false;
    auto finish = [&]() -> bool {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (isChecksumLine(line)) {
            return false;
        }
        lines.push_back(line);
        line.clear();
        pending = false;
        return true;
    };
    int c = 0;
    bool stopped = false;
    bool skipping = false;
    while (!stopped && (c = std::fgetc(file)) != EOF) {
        if (c == '\n') {
            if (skipping) {
                skipping = false;
                continue;
            }
            stopped = !finish();
            continue;
        }
        if (skipping) {
            continue;
        }
        if (static_cast<int>(line.size()) >= Configuration::kMaxLineLength && c != '\r') {
            // An over-long line is refused as a whole: its tail must not be read as a line
            // of its own (the tail of a comment would become an entry), and its head may end
            // in the middle of a number. The entry it names keeps the value it had.
            ZEB_ASSERT_FORMAT("configuration line longer than %d characters", Configuration::kMaxLineLength);
            line.clear();
            pending = false;
            skipping = true;
            continue;
        }
        line += static_cast<char>(c);
        pending = true;
    }
    if (!stopped && pending) {
        finish();
    }
    std::fclose(file);
    return true;
}

void setConfigurationCanSender(ConfigurationCanSender sender) {
    registry().canSender = sender;
}
void setConfigurationEventReporter(ConfigurationEventReporter reporter) {
    registry().eventReporter = reporter;
}
void reportConfigurationEvent(std::int32_t eventId, std::int32_t processId) {
    if (registry().eventReporter != nullptr) {
        registry().eventReporter(eventId, processId);
    }
}
void setSendAllPackedPause(int milliseconds) {
    registry().sendPause = milliseconds;
}

// ---------------------------------------------------------------------------------------

namespace {
std::mutex& startUpMutex() {
    // The lock "Configuration" of the start-up state.
    static std::mutex m;
    return m;
}
std::int32_t s_startUpState = 0;
std::atomic<bool> s_configurationComplete{false};
std::atomic<bool> s_systemStarted{false};
std::atomic<bool> s_systemPrestarted{false};
std::atomic<bool> s_defaultsUsed{false};
std::atomic<std::int32_t> s_ioInitialized{0};
} // namespace

void markDefaultsUsed() {
    s_defaultsUsed = true;
}

void setStartUpState(std::int32_t state) {
    std::lock_guard<std::mutex> lock(startUpMutex());
    s_startUpState = state;
}
std::int32_t startUpState() {
    std::lock_guard<std::mutex> lock(startUpMutex());
    return s_startUpState;
}
void setConfigurationComplete() {
    setStartUpState(1);
    s_configurationComplete = true;
}
void setSystemStarted() {
    setStartUpState(11);
    s_systemStarted = true;
}
void setSystemPrestarted() {
    setStartUpState(7);
    s_systemPrestarted = true;
}
bool isConfigurationComplete() {
    return s_configurationComplete;
}
bool isSystemStarted() {
    return s_systemStarted;
}
bool isSystemPrestarted() {
    return s_systemPrestarted;
}
bool defaultsUsed() {
    return s_defaultsUsed;
}
void setIoInitialized() {
    s_ioInitialized.exchange(1);
}
bool isIoInitialized() {
    return s_ioInitialized.load() == 1;
}

void resetStartUpForTest() {
    setStartUpState(0);
    s_configurationComplete = false;
    s_systemStarted = false;
    s_systemPrestarted = false;
    s_defaultsUsed = false;
    s_ioInitialized = 0;
    registry().oneValueForm = false;
    registry().readyCache = false;
}

// ---------------------------------------------------------------------------------------

namespace {
template <class T> T& lazySingleton() {
    static std::atomic<T*> s_instance{nullptr};
    return createOnce(s_instance, [] { return new T(); });
}
} // namespace

ConfigurationController::ConfigurationController() : Configuration(kRecordId, "", 2) {
    defineEntry(LOAD_FAILED, "LOAD_FAILED", 0, 1, 0);
    defineEntry(MODULE_FAILED, "MODULE_FAILED", 0, 1, 0);
}
ConfigurationController& ConfigurationController::instance() {
    return lazySingleton<ConfigurationController>();
}

bool ConfigurationController::load() {
    setReady();
    return true;
}

CheckSumConfiguration::CheckSumConfiguration() : Configuration(kRecordId, "SYSCONF.TXT", 1) {
    defineEntry(0, "CHECKSUM", 0, 1, 0);
}
CheckSumConfiguration& CheckSumConfiguration::instance() {
    return lazySingleton<CheckSumConfiguration>();
}

bool CheckSumConfiguration::load() {
    if (!isReady()) {
        const bool checked = zeb::hw::verifyConfigChecksum(configurationFilePath().c_str());
        setValue(0, checked ? 1 : 0);
        setReady();
        if (!checked) {
            // Reported from process -3 of the own node.
            reportConfigurationEvent(kEventChecksumErrorConfFile, -3);
        }
    }
    return isReady();
}

BaseVersion::BaseVersion() : Configuration(kRecordId, "", 1) {
    defineEntry(0, "SYS_VERSION", 0, 65535, 0);
}
BaseVersion& BaseVersion::instance() {
    return lazySingleton<BaseVersion>();
}
