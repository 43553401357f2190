#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Base/Base/Source/Configuration.h"

// A software version record of one module type, read from SYSCONF.TXT and sent with the
// other records. Format 3 (the default) holds up to four characters before the point and
// three after it in seven one-character entries; format 4 holds a text of up to 34
// characters and travels in five frames.
class VersionConfiguration : public Configuration {
public:
    static constexpr int kTextSize = 35;
    static constexpr int kEntries = 7;

    VersionConfiguration(std::int32_t recordId, const char* name);

    void sendPacked(CanMail& mail) override;
    bool writeTextEntries(std::vector<std::string>& lines) override;
    void writeToFile(std::vector<std::string>& lines) override;
    bool setTextValue(const char* text) override;
    bool load() override;
    bool unpack(const std::uint8_t* bytes) override;
    int pack(std::uint8_t* bytes) override;
    void listValues(std::vector<std::string>& lines) override;
    void listTextValues(std::vector<std::string>& lines) override;

    const char* name() const { return m_name.c_str(); }
    std::int32_t format() const { return m_format; }
    // Format 3: the eight characters entries 0..3, ".", entries 4..6.
    std::string versionText() const;
    // Format 4: the text buffer up to its first zero.
    std::string bufferText() const;
    int fillPosition() const { return m_fill; }

private:
    std::string m_name;
    std::int32_t m_format;
    char m_buffer[kTextSize] = {};
    int m_fill = 0;
};

#define ZEB_VERSION_RECORD(Class, id, key)                                                                   \
    class Class : public VersionConfiguration {                                                              \
    public:                                                                                                  \
        static constexpr std::int32_t kRecordId = id;                                                        \
        Class() : VersionConfiguration(id, key) {}                                                           \
        static Class& instance();                                                                            \
    };
ZEB_VERSION_RECORD(MUSW_Version, 189, "MU_SW_VERSION")
ZEB_VERSION_RECORD(MUT2GEN1SW_Version, 192, "MUT2_GEN1_SW_VERSION")
ZEB_VERSION_RECORD(MUT2GEN2SW_Version, 193, "MUT2_GEN2_SW_VERSION")
ZEB_VERSION_RECORD(SystemSW_Version, 173, "SYSTEM_SW_VERSION")
ZEB_VERSION_RECORD(DisplaySW_Version, 174, "DISP_SW_VERSION")
ZEB_VERSION_RECORD(AppSW_Version, 175, "APP_SW_VERSION")
ZEB_VERSION_RECORD(CciSW_Version, 182, "CCI_SW_VERSION")
ZEB_VERSION_RECORD(IOSW_Version, 176, "IO_SW_VERSION")
ZEB_VERSION_RECORD(IoT2SW_Version, 186, "IOT2_SW_VERSION")
ZEB_VERSION_RECORD(ResolverSW_Version, 177, "RESOLVER_SW_VERSION")
ZEB_VERSION_RECORD(DecoderSW_Version, 178, "DECODER_SW_VERSION")
ZEB_VERSION_RECORD(DecT2SW_Version, 185, "DECT2_SW_VERSION")
ZEB_VERSION_RECORD(DecT3SW_Version, 191, "DECT3_SW_VERSION")
#undef ZEB_VERSION_RECORD

// Creates the thirteen records in their fixed order (once).
void createSoftwareVersionRecords();
// The version format (3 or 4); set before the records are created.
void setVersionFormat(std::int32_t format);
std::int32_t versionFormat();
void systemVersionText(std::string& text);
// The persistent-data version and the version text the start-up object runs with.
void setPersistentVersion(std::int32_t version, const ZEBString& versionText);
// Publishes the running program's versions (once).
void publishVersions();
// "%d.%d" of the unit's code version (format 3), its version text (format 4); "0.0" when
// not known.
void codeVersionText(std::int32_t hwUnit, ZEBString& text);
void codeRevisionText(std::int32_t hwUnit, ZEBString& text);
