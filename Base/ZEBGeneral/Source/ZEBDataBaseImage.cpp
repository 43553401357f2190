#include "Base/ZEBGeneral/Source/ZEBDataBaseImage.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/ConsolePrint.h"
#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBGeneral/Source/DataBaseTable.h"
#include "Base/ZEBGeneral/Source/ZEBFile.h"

void ZEBDataBaseImage::put(const DataBaseIdent& ident, const DbValue& value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values[keyOf(ident)] = value;
}

bool ZEBDataBaseImage::get(const DataBaseIdent& ident, DbValue& value) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_values.find(keyOf(ident));
    if (it == m_values.end()) {
        return false;
    }
    value = it->second;
    return true;
}

int ZEBDataBaseImage::count() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_values.size());
}

void ZEBDataBaseImage::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.clear();
}

namespace {
constexpr std::size_t kMaxLineLength = 200;

bool parseLong(const std::string& field, long long& out) {
    if (field.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(field.c_str(), &end, 10);
    return end != nullptr && *end == '\0' && errno == 0;
}

bool parseDouble(const std::string& field, double& out) {
    if (field.empty()) {
        return false;
    }
    char* end = nullptr;
    out = std::strtod(field.c_str(), &end);
    return end != nullptr && *end == '\0' && !std::isnan(out);
}

template <class T> T clampTo(double value) {
    const double low = static_cast<double>(std::numeric_limits<T>::lowest());
    const double high = static_cast<double>(std::numeric_limits<T>::max());
    return static_cast<T>(value < low ? low : value > high ? high : value);
}

// One value from its text; false when it does not parse.
bool parseValue(std::int32_t type, const std::string& text, DbValue& value) {
    double number = 0;
    switch (type) {
    case DBT_LONG:
        if (!parseDouble(text, number)) {
            return false;
        }
        value = DbValue::ofLong(clampTo<std::int32_t>(number));
        return true;
    case DBT_BOOL:
        if (!parseDouble(text, number)) {
            return false;
        }
        value = DbValue::ofBool(number != 0);
        return true;
    case DBT_FLOAT:
        if (!parseDouble(text, number)) {
            return false;
        }
        value = DbValue::ofFloat(clampTo<float>(number));
        return true;
    case DBT_WORD:
        if (!parseDouble(text, number)) {
            return false;
        }
        value = DbValue::ofWord(clampTo<std::uint16_t>(number));
        return true;
    case DBT_DWORD:
        if (!parseDouble(text, number)) {
            return false;
        }
        value = DbValue::ofDWord(clampTo<std::uint32_t>(number));
        return true;
    case DBT_DOUBLE:
        if (!parseDouble(text, number) || std::isinf(number)) {
            return false;
        }
        value = DbValue::ofDouble(number);
        return true;
    case DBT_STRING:
    case DBT_WSTRING: {
        if (text.size() != 8 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
            return false;
        }
        unsigned char bytes[4];
        for (int i = 0; i < 4; ++i) {
            bytes[i] = static_cast<unsigned char>(
                std::stoul(text.substr(static_cast<std::size_t>(i) * 2, 2), nullptr, 16));
        }
        value = DbValue::ofBytes(type, bytes);
        return true;
    }
    default:
        return false;
    }
}

std::string valueText(const DbValue& value) {
    char text[64];
    switch (value.type()) {
    case DBT_LONG:
    case DBT_BOOL:
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value.get<std::int32_t>()));
        break;
    case DBT_FLOAT:
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value.get<float>()));
        break;
    case DBT_WORD:
    case DBT_DWORD:
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value.get<std::uint32_t>()));
        break;
    case DBT_DOUBLE:
        std::snprintf(text, sizeof text, "%.17g", value.get<double>());
        break;
    default: {
        const unsigned char* b = value.bytes();
        std::snprintf(text, sizeof text, "%02x%02x%02x%02x", b[0], b[1], b[2], b[3]);
        break;
    }
    }
    return text;
}

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) {
            return fields;
        }
        start = tab + 1;
    }
}
} // namespace

bool ZEBDataBaseImage::save(ZEBFile& file, std::uint32_t layoutChecksum, const char* moduleName) const {
    if (!file.open(FM_WRITE_TEXT)) {
        return false;
    }
    char header[300];
    std::snprintf(header, sizeof header, "DBL1\t%u\t%s", static_cast<unsigned>(layoutChecksum),
                  moduleName != nullptr ? moduleName : "");
    bool ok = file.writeText(header, true);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& [key, value] : m_values) {
            if (isSecretDataBaseItem(std::get<0>(key))) {
                continue;
            }
            char prefix[64];
            std::snprintf(prefix, sizeof prefix, "%d\t%d\t%d\t%d\t", static_cast<int>(std::get<0>(key)),
                          static_cast<int>(std::get<1>(key)), static_cast<int>(std::get<2>(key)),
                          static_cast<int>(value.type()));
            const std::string line = prefix + valueText(value);
            ok = file.writeText(line.c_str(), true) && ok;
        }
    }
    int error = 0;
    file.close(error);
    return ok && error == 0;
}

bool ZEBDataBaseImage::load(ZEBFile& file, int& badLines, std::uint32_t* layoutChecksum) {
    badLines = 0;
    if (!file.open(FM_READ_TEXT)) {
        return false;
    }
    ZEBString line;
    bool first = true;
    bool ok = true;
    while (file.readLine(line, false)) {
        std::string text = line.toStdString();
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) {
            text.pop_back();
        }
        if (first) {
            first = false;
            const std::vector<std::string> fields = splitTabs(text);
            long long checksum = 0;
            if (fields.size() < 2 || fields[0] != "DBL1" || !parseLong(fields[1], checksum)) {
                ok = false;
                break;
            }
            if (layoutChecksum != nullptr) {
                *layoutChecksum = static_cast<std::uint32_t>(checksum);
            }
            continue;
        }
        if (text.empty()) {
            continue;
        }
        // No sound line comes near this: five numbers and tabs.
        if (text.size() > kMaxLineLength) {
            ++badLines;
            continue;
        }
        const std::vector<std::string> fields = splitTabs(text);
        long long id = 0;
        long long unit = 0;
        long long index = 0;
        long long type = 0;
        DbValue value;
        if (fields.size() != 5 || !parseLong(fields[0], id) || !parseLong(fields[1], unit) ||
            !parseLong(fields[2], index) || !parseLong(fields[3], type) || id < INT32_MIN || id > INT32_MAX ||
            unit < INT32_MIN || unit > INT32_MAX || index < 0 || index >= DataBaseTableItem::kMaxElements ||
            !parseValue(static_cast<std::int32_t>(type), fields[4], value)) {
            ++badLines;
            continue;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_values[Key(static_cast<std::int32_t>(id), static_cast<std::int32_t>(unit),
                     static_cast<std::int32_t>(index))] = value;
    }
    file.close();
    if (first) {
        ok = false; // an empty file has no header
    }
    if (badLines > 0) {
        zeb::consolePrintf("DBL load: %d bad lines skipped\n", badLines);
    }
    return ok;
}
