#include "Base/Base/Source/VersionConfiguration.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "Base/Base/Source/CanMail.h"
#include "Base/Base/Source/ModuleInfo.h"
#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/ICan.h"

namespace {

std::atomic<std::int32_t> g_format{3};

struct CodeVersions {
    std::mutex mutex;
    std::int32_t version = 0;
    std::string text;
    std::map<std::int32_t, std::int32_t> codeVersion;
    std::map<std::int32_t, std::string> codeText;
    bool published = false;
};
CodeVersions& codeVersions() {
    static CodeVersions c;
    return c;
}

constexpr char kBlank = ' ';

} // namespace

VersionConfiguration::VersionConfiguration(std::int32_t recordId, const char* name)
    : Configuration(recordId, "SYSCONF.TXT", g_format.load() == 4 ? 1 : kEntries, this), m_name(name),
      m_format(g_format.load()) {
    if (m_format == 4) {
        defineEntry(0, name, 0, 255, kBlank);
    } else {
        for (int i = 0; i < kEntries; ++i) {
            defineEntry(i, name, 0, 255, i == 3 || i == 4 ? '-' : kBlank);
        }
    }
    restoreDefaults();
}

std::string VersionConfiguration::versionText() const {
    std::string text;
    for (int i = 0; i < 4; ++i) {
        text.push_back(static_cast<char>(value(i)));
    }
    text.push_back('.');
    for (int i = 4; i < kEntries; ++i) {
        text.push_back(static_cast<char>(value(i)));
    }
    return text;
}

std::string VersionConfiguration::bufferText() const {
    return std::string(m_buffer, strnlen(m_buffer, kTextSize));
}

void VersionConfiguration::sendPacked(CanMail& mail) {
    if (m_format != 4) {
        Configuration::sendPacked(mail);
        return;
    }
    mail.length = 8;
    mail.data[0] = static_cast<std::uint8_t>(recordId() & 0xFF);
    for (int i = 0; i < kTextSize; ++i) {
        mail.data[1 + i % 7] = static_cast<std::uint8_t>(m_buffer[i]);
        if (i % 7 == 6) {
            ICan::sendMail(mail.record(), false);
            oshSleep(10);
        }
    }
}

bool VersionConfiguration::writeTextEntries(std::vector<std::string>& lines) {
    if (m_format != 4) {
        char text[80];
        std::snprintf(text, sizeof text, "%-29s %s", m_name.c_str(), versionText().c_str());
        lines.emplace_back(text);
    }
    return true;
}

void VersionConfiguration::writeToFile(std::vector<std::string>& lines) {
    if (m_format != 4) {
        Configuration::writeToFile(lines);
        return;
    }
    char text[80];
    std::snprintf(text, sizeof text, "%-29s %s", m_name.c_str(), bufferText().c_str());
    lines.emplace_back(text);
}

bool VersionConfiguration::setTextValue(const char* text) {
    if (m_format == 4 || text == nullptr) {
        return true;
    }
    const std::size_t length = strnlen(text, 200);
    const char* dot = static_cast<const char*>(std::memchr(text, '.', length));
    const std::size_t point = dot != nullptr ? static_cast<std::size_t>(dot - text) : length;
    // Right-aligned before the point: the last character into entry 3.
    for (std::size_t n = 0; n < 4 && n < point; ++n) {
        setValue(static_cast<std::int32_t>(3 - n), static_cast<std::uint8_t>(text[point - 1 - n]));
    }
    for (std::size_t n = 0; n < 3 && point + 1 + n < length; ++n) {
        setValue(static_cast<std::int32_t>(4 + n), static_cast<std::uint8_t>(text[point + 1 + n]));
    }
    return true;
}

bool VersionConfiguration::load() {
    if (m_format != 4) {
        return Configuration::load();
    }
    if (isReady()) {
        return true;
    }
    std::vector<std::string> lines;
    if (!readConfigurationLines(configurationFilePath(), lines)) {
        return isReady();
    }
    for (const std::string& line : lines) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos) {
            continue;
        }
        const std::size_t end = line.find_first_of(" \t", start);
        if (line.compare(start, end == std::string::npos ? std::string::npos : end - start, m_name) != 0 ||
            end == std::string::npos) {
            continue;
        }
        std::string rest = line.substr(end);
        std::replace(rest.begin(), rest.end(), '\t', ' ');
        const std::size_t first = rest.find_first_not_of(' ');
        const std::size_t last = rest.find_last_not_of(' ');
        rest = first == std::string::npos ? std::string() : rest.substr(first, last - first + 1);
        std::memset(m_buffer, 0, sizeof m_buffer);
        std::memcpy(m_buffer, rest.data(), std::min<std::size_t>(rest.size(), kTextSize - 1));
    }
    setReady();
    return true;
}

bool VersionConfiguration::unpack(const std::uint8_t* bytes) {
    if (m_format != 4) {
        return Configuration::unpack(bytes);
    }
    if (bytes[0] != static_cast<std::uint8_t>(recordId() & 0xFF)) {
        return false;
    }
    // A frame beyond the fifth would write past the text: it is refused, the text stays.
    const int room = kTextSize - m_fill;
    const int count = std::min(7, room);
    if (count > 0) {
        std::memcpy(m_buffer + m_fill, bytes + 1, static_cast<std::size_t>(count));
        m_fill += count;
    }
    return m_fill >= kTextSize;
}

int VersionConfiguration::pack(std::uint8_t* bytes) {
    return m_format != 4 ? Configuration::pack(bytes) : 0;
}

void VersionConfiguration::listValues(std::vector<std::string>& lines) {
    if (m_format != 4) {
        Configuration::listValues(lines);
        return;
    }
    char text[80];
    std::snprintf(text, sizeof text, "%-29s %s", m_name.c_str(), bufferText().c_str());
    lines.emplace_back(text);
}

void VersionConfiguration::listTextValues(std::vector<std::string>& lines) {
    if (m_format != 4) {
        char text[80];
        std::snprintf(text, sizeof text, "%-29s %s", m_name.c_str(), versionText().c_str());
        lines.emplace_back(text);
    }
}

#define ZEB_VERSION_INSTANCE(Class)                                                                          \
    Class& Class::instance() {                                                                               \
        static std::atomic<Class*> s_instance{nullptr};                                                      \
        return createOnce(s_instance, [] { return new Class(); });                                           \
    }
ZEB_VERSION_INSTANCE(MUSW_Version)
ZEB_VERSION_INSTANCE(MUT2GEN1SW_Version)
ZEB_VERSION_INSTANCE(MUT2GEN2SW_Version)
ZEB_VERSION_INSTANCE(SystemSW_Version)
ZEB_VERSION_INSTANCE(DisplaySW_Version)
ZEB_VERSION_INSTANCE(AppSW_Version)
ZEB_VERSION_INSTANCE(CciSW_Version)
ZEB_VERSION_INSTANCE(IOSW_Version)
ZEB_VERSION_INSTANCE(IoT2SW_Version)
ZEB_VERSION_INSTANCE(ResolverSW_Version)
ZEB_VERSION_INSTANCE(DecoderSW_Version)
ZEB_VERSION_INSTANCE(DecT2SW_Version)
ZEB_VERSION_INSTANCE(DecT3SW_Version)
#undef ZEB_VERSION_INSTANCE

void createSoftwareVersionRecords() {
    MUSW_Version::instance();
    MUT2GEN1SW_Version::instance();
    MUT2GEN2SW_Version::instance();
    SystemSW_Version::instance();
    DisplaySW_Version::instance();
    AppSW_Version::instance();
    CciSW_Version::instance();
    IOSW_Version::instance();
    IoT2SW_Version::instance();
    ResolverSW_Version::instance();
    DecoderSW_Version::instance();
    DecT2SW_Version::instance();
    DecT3SW_Version::instance();
}

void setVersionFormat(std::int32_t format) {
    g_format.store(format);
}

std::int32_t versionFormat() {
    return g_format.load();
}

void systemVersionText(std::string& text) {
    SystemSW_Version& record = SystemSW_Version::instance();
    if (record.format() == 4) {
        text = record.bufferText();
        return;
    }
    if (record.format() != 3) {
        return;
    }
    text.clear();
    auto put = [&](int i, bool always) {
        const char c = static_cast<char>(record.value(i));
        if (always || c != kBlank) {
            text.push_back(c);
        }
    };
    put(0, false);
    put(1, false);
    put(2, false);
    put(3, true);
    text.push_back('.');
    put(4, true);
    put(5, false);
    put(6, false);
}

void setPersistentVersion(std::int32_t version, const ZEBString& versionText) {
    CodeVersions& c = codeVersions();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.version = version;
    c.text = versionText.text();
}

void publishVersions() {
    CodeVersions& c = codeVersions();
    std::lock_guard<std::mutex> lock(c.mutex);
    if (c.published) {
        return;
    }
    c.published = true;
    c.codeVersion[ownHwUnitNo()] = c.version;
    c.codeText[ownHwUnitNo()] = c.text;
}

void codeVersionText(std::int32_t hwUnit, ZEBString& text) {
    CodeVersions& c = codeVersions();
    std::lock_guard<std::mutex> lock(c.mutex);
    char out[48] = "0.0";
    if (g_format.load() == 3) {
        if (auto it = c.codeVersion.find(hwUnit); it != c.codeVersion.end()) {
            const std::int32_t v = it->second;
            std::snprintf(out, sizeof out, "%d.%d", ((v / 10) / 1000) % 256, ((v / 10) % 1000) % 256);
        }
    } else if (g_format.load() == 4) {
        if (auto it = c.codeText.find(hwUnit); it != c.codeText.end()) {
            std::snprintf(out, sizeof out, "%s", it->second.c_str());
        }
    }
    text = out;
}

void codeRevisionText(std::int32_t /*hwUnit*/, ZEBString& text) {
    // The revision comes with the persistent data; until it is kept it is not known.
    text = "-1.0";
}
