#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/ZEBString.h"

class CanMail;
class ZEBFileInfo;

// One keyed entry of a configuration record.
struct ConfigItem {
    std::int32_t defaultValue = 0;
    ZEBString key;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    // The value in force; what queries read.
    std::int32_t current = 0;
    // First number of the entry's file line.
    std::int32_t setValue = 0;
    // The current value as it was loaded from the file.
    std::int32_t loaded = 0;
};

// A numbered set of keyed integer entries with limits and a default, read from the node's
// configuration text file, written back, listed for the console and exchanged between nodes
// as one 8-byte CAN payload. Every record is in one process-wide list (construction order).
class Configuration {
public:
    static constexpr int kPackedSize = 8;
    // Longest line the reader takes; a longer line is refused whole, with an assertion.
    static constexpr int kMaxLineLength = 298;
    // Longest key word a line may carry.
    static constexpr int kMaxKeyLength = 202;

    // A negative count is an assertion and becomes 0. A non-null text target makes the
    // record text-valued (its own operations handle the values).
    Configuration(std::int32_t recordId, const char* fileName, std::int32_t entryCount,
                  void* textTarget = nullptr);
    virtual ~Configuration();
    Configuration(const Configuration&) = delete;
    Configuration& operator=(const Configuration&) = delete;

    // Packs the record into the mail's data, sets its length and hands it to the CAN sender.
    virtual void sendPacked(CanMail& mail);
    virtual void applySetValues();
    virtual void configurationDone() {}
    virtual bool writeTextEntries(std::vector<std::string>& lines);
    // Appends the record's file lines.
    virtual void writeToFile(std::vector<std::string>& lines);
    virtual void markReady();
    virtual void restoreDefaults();
    virtual bool setTextValue(const char* text);
    virtual bool load();
    virtual bool unpack(const std::uint8_t* bytes);
    virtual int pack(std::uint8_t* bytes);
    virtual void setReady() { m_ready = true; }
    virtual void listValues(std::vector<std::string>& lines);
    virtual void listTextValues(std::vector<std::string>& /*lines*/) {}
    virtual void clearReady() { m_ready = false; }
    virtual void afterLoad() {}

    bool isReady() const { return m_ready; }
    std::int32_t recordId() const { return m_recordId; }
    std::int32_t entryCount() const { return m_entryCount; }
    bool isTextValued() const { return m_textValued; }

    void defineEntry(std::int32_t index, const char* key, std::int32_t minimum, std::int32_t maximum,
                     std::int32_t defaultValue);
    // An index outside the entries is an assertion and gives a spare entry.
    ConfigItem& entry(std::int32_t index);
    const ConfigItem& entry(std::int32_t index) const;
    std::int32_t value(std::int32_t index) const { return entry(index).current; }
    void setValue(std::int32_t index, std::int32_t value) { entry(index).current = value; }

    // 8 plus the bits of every entry.
    int packedBits() const;
    int freePackedBits() const { return 64 - packedBits(); }
    // Bits an entry of these limits takes: bit length of (maximum - minimum), at least 1.
    static int entryBits(std::int32_t minimum, std::int32_t maximum);

    // Applies one line of the configuration file (comments, unknown keys, over-long keys and
    // lines without a number are ignored; the last two are reported). Gives true when an
    // entry took the line.
    bool applyLine(const char* line);

protected:
    std::vector<ConfigItem> m_entries;

private:
    std::int32_t m_recordId;
    bool m_ready = false;
    bool m_textValued = false;
    std::int32_t m_entryCount = 0;
    ConfigItem m_spare;
};

// ---- the process-wide list of records ----
bool loadAllConfigurations();
bool allConfigurationsReady();
bool isOneValueForm();
void sendAllPacked(CanMail& mail);
void receivePacked(const std::uint8_t* bytes);
void listAllConfigurations(std::vector<std::string>& lines);
void allConfigurationsDone();
// Writes every record to the configuration file; false when it cannot be written.
bool writeActualConfiguration();
const std::vector<Configuration*>& allConfigurations();

// The configuration file on disk 1 (MAIN) under the process-wide name.
ZEBFileInfo configurationFileInfo();
const ZEBString& configurationFileName();
// The file's path in the host file system.
std::string configurationFilePath();
// Test and tool support: the folder that stands for disk 1; empty restores the disk's own.
void setConfigurationFolder(const std::string& folder);
// The host path of a file on disk 1 (MAIN), where the configuration and language files lie.
std::string mainDiskFilePath(const char* name);

// Reads the configuration file's lines, each at most Configuration::kMaxLineLength
// characters (a longer one is reported and left out), line ends removed; reading stops
// at the checksum line so that nothing after it is taken. False when it cannot be opened.
bool readConfigurationLines(const std::string& path, std::vector<std::string>& lines);

// Hooks of the neighbours: the CAN sender of packed records (the CAN layer's send when none
// is set), the event reporter (event id, reporting process id).
using ConfigurationCanSender = void (*)(CanMail& mail);
using ConfigurationEventReporter = void (*)(std::int32_t eventId, std::int32_t processId);
void setConfigurationCanSender(ConfigurationCanSender sender);
void setConfigurationEventReporter(ConfigurationEventReporter reporter);
void reportConfigurationEvent(std::int32_t eventId, std::int32_t processId);
// Pause between two packed records on the bus (10 ms); tests set 0.
void setSendAllPackedPause(int milliseconds);

// ---- start-up state and flags ----
void setStartUpState(std::int32_t state);
std::int32_t startUpState();
void setConfigurationComplete();
void setSystemStarted();
void setSystemPrestarted();
bool isConfigurationComplete();
bool isSystemStarted();
bool isSystemPrestarted();
bool defaultsUsed();
// The I/O-initialised flag: set once by the I/O process, tested for 1.
void setIoInitialized();
bool isIoInitialized();
// Test support: the state, the flags, the one-value flag and the ready cache back to start.
void resetStartUpForTest();

// ---- the framework's own records ----
class ConfigurationController : public Configuration {
public:
    static constexpr std::int32_t kRecordId = 183;
    enum Entry { LOAD_FAILED = 0, MODULE_FAILED = 1 };
    ConfigurationController();
    static ConfigurationController& instance();

    bool load() override;
    void writeToFile(std::vector<std::string>&) override {}
    void setLoadFailed() { setValue(LOAD_FAILED, 1); }
    bool isLoadFailed() const { return value(LOAD_FAILED) != 0; }
    void setModuleFailed() { setValue(MODULE_FAILED, 1); }
    bool isModuleFailed() const { return value(MODULE_FAILED) != 0; }
};

class CheckSumConfiguration : public Configuration {
public:
    static constexpr std::int32_t kRecordId = 181;
    static constexpr std::int32_t kEventChecksumErrorConfFile = -99951;
    CheckSumConfiguration();
    static CheckSumConfiguration& instance();

    // Verifies the file's checksum line: CHECKSUM 1 when it holds, else 0 and the event.
    bool load() override;
    void writeToFile(std::vector<std::string>&) override {}
    bool isChecked() const { return value(0) != 0; }
};

class BaseVersion : public Configuration {
public:
    static constexpr std::int32_t kRecordId = 179;
    static constexpr const char* kVersionText = "V1.3";
    BaseVersion();
    static BaseVersion& instance();
    void writeToFile(std::vector<std::string>&) override {}
    const char* versionText() const { return kVersionText; }
};
