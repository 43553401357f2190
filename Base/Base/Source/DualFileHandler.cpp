#include "Base/Base/Source/DualFileHandler.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>

#include "Base/Base/Source/ModuleInfo.h"
#include "Base/Base/Source/SystemConfiguration.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/time/ZEBTimeProvider.h"

namespace {
std::atomic<UnitVersionTexts> g_versionReader{nullptr};

// The revision is shown only when it is a whole number of at least 1.
bool isShownRevision(const ZEBString& revision) {
    double value = 0.0;
    if (!revision.toDouble(value)) {
        return false;
    }
    return value >= 1.0 && std::floor(value) == value;
}
} // namespace

void setUnitVersionTexts(UnitVersionTexts reader) {
    g_versionReader.store(reader);
}

void unitVersionTexts(std::int32_t hwUnit, ZEBString& version, ZEBString& revision) {
    version = "";
    revision = "-1.0";
    if (UnitVersionTexts reader = g_versionReader.load(); reader != nullptr) {
        reader(hwUnit, version, revision);
    }
}

DualFileHandler::DualFileHandler()
    : m_title("Dummy"), m_file2Name("Dummy2.txt"), m_file1Name("Dummy1.txt"), m_file("x") {}

void DualFileHandler::switchFile() {
    close();
    if (m_currentFile == 1) {
        m_file.setName(m_file2Name.text());
        m_currentFile = 2;
    } else {
        m_file.setName(m_file1Name.text());
        m_currentFile = 1;
    }
}

void DualFileHandler::writeHeader() {
    m_open = m_file.open(FM_WRITE_TEXT);
    if (!m_open) {
        return;
    }
    ZEBString line;
    line.format("!!!!!!!!!!!!!!!!!! %s !!!!!!!!!!!!!!!!!!", m_title.text());
    m_file.writeLine(line, true);

    const SerialNoConf& serial = SerialNoConf::instance();
    line.format("!!Rig SerialNo: %d %d", static_cast<int>(serial.serialNumberHigh()),
                static_cast<int>(serial.serialNumberLow()));
    m_file.writeLine(line, true);

    ZEBString date;
    ZEBString time;
    ZEBTimeProvider clock;
    ZEBTimeProvider::dateText(date);
    clock.nowText(time);
    line.format("!!Created: %s %s", date.text(), time.text());
    m_file.writeLine(line, true);

    ZEBString version;
    ZEBString revision;
    unitVersionTexts(ownHwUnitNo(), version, revision);
    if (isShownRevision(revision)) {
        line.format("!!KVT %s rev. %s", version.text(), revision.text());
    } else {
        line.format("!!KVT %s", version.text());
    }
    m_file.writeLine(line, true);
    m_file.writeLine(ZEBString("!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"), true);

    m_headerLineCount = kHeaderLines;
    m_currentSize = m_file.size();
    onHeaderWritten();
}

void DualFileHandler::init(const char* prefix, const char* title, std::int32_t totalSize) {
    m_sizeLimit = totalSize / 2;
    m_title = title != nullptr ? title : "";
    const std::string shortPrefix = std::string(prefix != nullptr ? prefix : "").substr(0, 7);
    m_file1Name.format("%s1.txt", shortPrefix.c_str());
    m_file2Name.format("%s2.txt", shortPrefix.c_str());

    switchFile(); // to file 2
    if (!m_file.open(FM_READ_TEXT)) {
        writeHeader();
    }
    close();
    switchFile(); // to file 1
    if (!m_file.open(FM_READ_TEXT)) {
        writeHeader();
    }
    close();

    if (!m_file.open(FM_READ_TEXT)) {
        ZEB_ASSERT_FAILED();
        close();
        return;
    }
    if (m_file.size() <= m_sizeLimit) {
        close();
        return;
    }
    close();
    switchFile(); // to file 2
    if (!m_file.open(FM_READ_TEXT)) {
        ZEB_ASSERT_FAILED();
        close();
        return;
    }
    if (m_file.size() <= m_sizeLimit) {
        close();
        return;
    }
    // Both files are full: file 1 starts afresh.
    close();
    switchFile();
    writeHeader();
    close();
}

bool DualFileHandler::ensureOpen() {
    if (m_open) {
        return true;
    }
    m_open = m_file.open(FM_APPEND_TEXT);
    if (!m_open) {
        m_currentSize = 0;
        return false;
    }
    m_currentSize = m_file.size();
    if (m_currentSize > m_sizeLimit) {
        close();
        switchFile();
        writeHeader();
    }
    return m_open;
}

int DualFileHandler::write(const char* text, bool noLineEnd) {
    const char* safe = text != nullptr ? text : "";
    const auto length = static_cast<std::int32_t>(std::strlen(safe));
    if (length + m_currentSize > m_sizeLimit) {
        close();
        switchFile();
        writeHeader();
    }
    if (!m_open) {
        ZEB_ASSERT_FAILED();
        return length;
    }
    m_file.writeText(safe, !noLineEnd);
    m_currentSize += length;
    return length;
}

void DualFileHandler::close() {
    m_file.close();
    m_open = false;
}

void DualFileHandler::clear() {
    close();
    writeHeader();
    switchFile();
    writeHeader();
    if (m_currentFile == 2) {
        switchFile();
    } else {
        close();
    }
}

ZEBRamFile DualFileHandler::currentFile() {
    return ZEBRamFile(m_file.name().text());
}

ZEBRamFile DualFileHandler::previousFile() {
    switchFile();
    const ZEBString older = m_file.name();
    switchFile();
    return ZEBRamFile(older.text());
}
