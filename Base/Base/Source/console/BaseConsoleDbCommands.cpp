#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <string>
#include <vector>

#include "Base/Base/Source/CanFtpAccess.h"
#include "Base/Base/Source/DataProxyProcess.h"
#include "Base/Base/Source/DbProcess.h"
#include "Base/Base/Source/ModuleInfo.h"
#include "Base/Base/Source/ZEBFineStopWatch.h"
#include "Base/Base/Source/console/BaseConsoleCommander.h"
#include "Base/Base/Source/console/ConsoleOutput.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/DataBaseIdent.h"
#include "Base/ZEBBasic/Source/ZEBStringUC.h"
#include "Base/ZEBGeneral/Source/DataBaseTable.h"
#include "Base/ZEBGeneral/Source/DataBaseTableItem.h"
#include "Base/ZEBGeneral/Source/IZEBDataBase.h"
#include "Base/ZEBGeneral/Source/ZEBDiskFile.h"
#include "Base/ZEBGeneral/Source/ZEBRamFile.h"
#include "Base/ZEBGeneral/Source/datapoint/detail/DbVectorDatapoint.h"
#include "Base/ZEBGeneral/Source/datapoint/TypedDatapoints.h"
#include "Base/ZEBGeneral/Source/datapoint/detail/DbDatapoint.h"

namespace {

constexpr const char* kSecretText = "********";

// Numbers typed on the console are read as 32-bit longs: beyond the range they stop at its
// limits instead of wrapping, as they would through the C library's wider long here.
std::int32_t toLong32(const char* text) {
    const long long value = std::strtoll(text, nullptr, 10);
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// The same for an unsigned 32-bit long: a minus sign negates modulo 2^32, a magnitude beyond
// the range gives the maximum.
std::uint32_t toULong32(const char* text) {
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) {
        ++p;
    }
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') {
        ++p;
    }
    if (!std::isdigit(static_cast<unsigned char>(*p))) {
        return 0;
    }
    errno = 0;
    const unsigned long long magnitude = std::strtoull(p, nullptr, 10);
    if (errno == ERANGE || magnitude > UINT32_MAX) {
        return UINT32_MAX;
    }
    const auto value = static_cast<std::uint32_t>(magnitude);
    return negative ? 0u - value : value;
}

// One element read and formatted by the item's type ("%d", "%.3f", "%lu", "%.3lf", "%s");
// false when the read failed.
bool readValueText(const IZEBDataBase& db, const DataBaseIdent& ident, std::int32_t type, std::string& out) {
    bool ok = false;
    char text[64] = {};
    switch (type) {
    case DBT_LONG:
        std::snprintf(text, sizeof text, "%d", static_cast<int>(db.getLong(ident, ok)));
        break;
    case DBT_FLOAT:
        std::snprintf(text, sizeof text, "%.3f", db.getFloat(ident, ok));
        break;
    case DBT_BOOL:
        std::snprintf(text, sizeof text, "%d", db.getBool(ident, ok) ? 1 : 0);
        break;
    case DBT_WORD:
        std::snprintf(text, sizeof text, "%d", static_cast<int>(db.getWord(ident, ok)));
        break;
    case DBT_DWORD:
        std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(db.getDWord(ident, ok)));
        break;
    case DBT_DOUBLE:
        std::snprintf(text, sizeof text, "%.3lf", db.getDouble(ident, ok));
        break;
    case DBT_STRING: {
        ZEBString value;
        db.getString(ident, ok, value);
        out = value.text();
        return ok;
    }
    case DBT_WSTRING: {
        ZEBStringUC value;
        db.getWideString(ident, ok, value);
        bool plain = true;
        for (std::int32_t i = 0; i < value.length(); ++i) {
            plain = plain && value.text()[i] < 128;
        }
        ZEBString narrow;
        if (plain) {
            value.toNarrow(narrow);
        } else {
            value.toHexList(narrow);
        }
        out = narrow.text();
        return ok;
    }
    default:
        return false;
    }
    out = text;
    return ok;
}

// A 16-bit text as typed: "##x" is "#x", "#a,b,c" a list of character codes (C integer
// forms; parts that are no number are skipped), anything else 8-bit text widened.
ZEBStringUC wideValue(const char* text) {
    ZEBStringUC value;
    if (text[0] == '#' && text[1] == '#') {
        value.fromCp1252(ZEBString(text + 1));
        return value;
    }
    if (text[0] != '#') {
        value.fromCp1252(ZEBString(text));
        return value;
    }
    std::string list = text + 1;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = list.find(',', start);
        const std::string part =
            list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        char* stop = nullptr;
        const long code = std::strtol(part.c_str(), &stop, 0);
        if (!part.empty() && stop != part.c_str()) {
            value.appendChar(static_cast<char16_t>(code));
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return value;
}

bool writeValue(const IZEBDataBase& db, const DataBaseIdent& ident, std::int32_t type, const char* text) {
    switch (type) {
    case DBT_LONG:
        return db.setLong(ident, toLong32(text));
    case DBT_FLOAT:
        return db.setFloat(ident, std::atof(text));
    case DBT_BOOL:
        return db.setBool(ident, std::atoi(text) != 0);
    case DBT_STRING:
        return db.setString(ident, ZEBString(text[0] == '#' && text[1] == '#' ? text + 1 : text));
    case DBT_WSTRING:
        return db.setWideString(ident, wideValue(text));
    case DBT_WORD:
        return db.setWord(ident, static_cast<std::uint32_t>(toLong32(text)) & 0xFFFFu);
    case DBT_DWORD:
        return db.setDWord(ident, toULong32(text));
    case DBT_DOUBLE:
        return db.setDouble(ident, std::atof(text));
    default:
        return false;
    }
}

// "dbload" / "dbsave": the own module's file-transfer client loads or saves the database in
// a hand-shake with the node's database process and blocks until it answers.
void loadOrSave(bool load) {
    LoadSaveMail::Requester requester;
    requester.process = DbProcess::processIdent();
    CanFtpAccess access; // makes sure the client's proxy exists
    const std::int32_t answer = CanFtpAccess::proxy().loadSave(load ? ICanFtpClientProxy::kLoadSaveLoad
                                                                    : ICanFtpClientProxy::kLoadSaveSave,
                                                               ownHwUnitNo(), requester, 0, ZEBFileInfo());
    // Any answer but 0 and 2 (also "not available" while no transfer runs) is an error.
    consolePrint(load ? "DB Load : %s" : "DB Save : %s", answer == 0   ? "OK"
                                                         : answer == 2 ? "CAN'T OPEN FILE"
                                                                       : "ERROR");
}

bool isTextType(std::int32_t type) {
    return type == DBT_STRING || type == DBT_WSTRING;
}

void printValue(const char* title, const char* name, const std::string& value, bool indexed,
                std::int32_t index, std::int32_t type) {
    if (indexed && !isTextType(type)) {
        consolePrint("%s (%s) = %s   [%d]", title, name, value.c_str(), static_cast<int>(index));
    } else {
        consolePrint("%s (%s) = %s", title, name, value.c_str());
    }
}

} // namespace

bool BaseConsoleCommander::runDataBaseCommand(std::int32_t code) {
    switch (code) {
    case 8:
    case 9:
        loadOrSave(code == 8);
        return true;
    case 15:
        setDbValue();
        return true;
    case 16:
        getDbValue();
        return true;
    case 21:
    case 22:
        dbHead(code == 21);
        return true;
    case 39:
    case 40:
        saveDbTable(code == 40);
        return true;
    case 64:
        dbPerfTest();
        return true;
    default:
        return false;
    }
}

void BaseConsoleCommander::getDbValue() {
    const char* name = textArgument(1);
    if (*name == '\0') {
        consolePrint("Usage: GETDBVALUE DataBaseIdName [index]");
        return;
    }
    std::int32_t id = 0;
    if (name[0] == '#') {
        id = toLong32(name + 1);
    } else if (!ensureDataBaseTable().findId(name, id)) {
        consolePrint("Error: Db Item (%s) Not found", name);
        return;
    }
    IZEBDataBase db;
    DataBaseIdent ident(id, DataBaseIdent::kOwnUnit, 0);
    std::int32_t first = 0;
    std::int32_t last = 0;
    bool indexed = false;
    const char* indexText = textArgument(2);
    if (*indexText != '\0') {
        indexed = true;
        if (std::strcmp(indexText, "*") == 0) {
            last = db.getNumberOfItems(ident) - 1;
        } else {
            ident.setIndex(toLong32(indexText));
            if (!db.isValidIndex(ident)) {
                consolePrint("Warning: Stated array index nr. out of bounds! Set to zero (0)");
                ident.setIndex(0);
            }
            first = last = ident.index();
        }
    }
    const std::int32_t type = db.getType(ident);
    if (*textArgument(3) != '\0') {
        ident.set(id, toLong32(textArgument(3)), ident.index());
    }
    const bool secret = isSecretDataBaseItem(id);
    if (isTextType(type)) {
        std::string value;
        if (readValueText(db, ident, type, value)) {
            printValue("Db value", name, secret ? kSecretText : value, false, 0, type);
        }
        return;
    }
    for (std::int32_t index = first; index <= last; ++index) {
        ident.setIndex(index);
        std::string value;
        if (readValueText(db, ident, type, value)) {
            printValue("Db value", name, secret ? kSecretText : value, indexed, index, type);
        }
    }
}

void BaseConsoleCommander::setDbValue() {
    const char* name = textArgument(1);
    if (*name == '\0') {
        consolePrint("Usage: SETDBVALUE DataBaseIdName NewValue [index]");
        return;
    }
    const char* value = textArgument(2);
    if (*value == '\0') {
        consolePrint("Error: To few arguments (2'nd parameter (value) is missing)");
        return;
    }
    std::int32_t id = 0;
    if (!ensureDataBaseTable().findId(name, id)) {
        consolePrint("Error: Db Item (%s) Not found", name);
        return;
    }
    IZEBDataBase db;
    DataBaseIdent ident(id, DataBaseIdent::kOwnUnit, 0);
    const bool indexed = *textArgument(3) != '\0';
    if (indexed) {
        ident.setIndex(toLong32(textArgument(3)));
        if (!db.isValidIndex(ident)) {
            consolePrint("Error: Stated array index nr. out of bounds!");
            consolePrint("Info: Number of array items on requested DbParam= %d",
                         static_cast<int>(db.getNumberOfItems(ident)));
            return;
        }
    }
    const std::int32_t type = db.getType(ident);
    if (*textArgument(4) != '\0') {
        ident.set(id, toLong32(textArgument(4)), ident.index());
    }
    if (type < DBT_LONG || type > DBT_DOUBLE) {
        // Reported under the command set's name, like the other internal inconsistencies.
        AssertHandler::instance().assertFailedValue("BaseConsoleCommander.cpp", __LINE__, type);
        return;
    }
    std::string old;
    if (!readValueText(db, ident, type, old)) {
        return;
    }
    // Secrets (passwords, keys) are written but never shown.
    const bool secret = isSecretDataBaseItem(id);
    printValue("Old value", name, secret ? kSecretText : old, indexed, ident.index(), type);
    writeValue(db, ident, type, value);
    std::string now;
    readValueText(db, ident, type, now);
    printValue("New value", name, secret ? kSecretText : now, indexed, ident.index(), type);
}

void BaseConsoleCommander::dbHead(bool set) {
    // An index outside 1..5 is reported by the proxy and changes nothing.
    const std::int32_t index = toLong32(textArgument(1));
    if (set) {
        dataProxySetText(index, ZEBString(textArgument(2)));
        return;
    }
    ZEBString text;
    consolePrint("%s", dataProxyGetText(index, text).text());
}

void BaseConsoleCommander::saveDbTable(bool binary) {
    const char* name = binary ? "DbTable.bin" : "DbTable.txt";
    {
        ZEBRamFile file(name);
        if (file.open(binary ? 6 : 2)) {
            if (binary) {
                ensureDataBaseTable().writeBinary(file, true);
            } else {
                ensureDataBaseTable().writeText(file);
            }
            file.close();
        }
    }
    copyToCurrentModule(name);
    ZEBRamFile(name).remove();
}

void BaseConsoleCommander::copyToCurrentModule(const char* ramName) {
    CanFtpAccess access;
    const ZEBString folder(hwUnitName(ownHwUnitNo()));
    const ZEBFileInfo directory(FT_DISK, DP_SLOT1, folder, FF_ST, false);
    if (access.makeDirectory(directory, m_currentModule) == CanFtpAccess::kNotAvailable) {
        consolePrint("Disk Not Available");
        return;
    }
    ZEBString target = folder;
    target += "\\";
    target += ramName;
    const ZEBFileInfo source(FT_RAM, DP_NONE, ZEBString(ramName), FF_ST, false);
    const ZEBFileInfo destination(FT_DISK, DP_SLOT1, target, FF_ST, false);
    if (access.putFile(source, destination, m_currentModule) == CanFtpAccess::kNotAvailable) {
        consolePrint("Disk Not Available");
    }
}

void BaseConsoleCommander::dbPerfTest() {
    using Point = zeb::datapoint::detail::DbDatapoint<zeb::datapoint::LongDatapoint>;
    static constexpr const char* kItem = "LDBI_CONSOLE_CMD_TEST_LONG";
    std::int32_t id = 0;
    if (!ensureDataBaseTable().findId(kItem, id)) {
        consolePrint("Error: Db Item (%s) Not found", kItem);
        return;
    }
    IZEBDataBase db;
    const DataBaseIdent ident(id, DataBaseIdent::kOwnUnit, 0);
    const std::int32_t count = db.getNumberOfItems(ident);
    if (count < 1) {
        consolePrint("Error: Db Item (%s) Not found", kItem);
        return;
    }
    // The typed datapoints of the item's elements: the datapoint way to the same values.
    std::vector<std::unique_ptr<Point>> points;
    for (std::int32_t i = 0; i < count; ++i) {
        DataBaseIdent element = ident;
        element.setIndex(i);
        points.push_back(
            std::make_unique<Point>(std::make_shared<const zeb::datapoint::DbDatapointConfig>(element), db));
    }
    std::vector<std::int32_t> values(static_cast<std::size_t>(count));
    std::vector<std::int32_t> back(values.size());
    ZEBFineStopWatch watch;
    auto begin = [&watch] {
        watch.reset();
        watch.start(true);
    };
    auto report = [&watch](const char* what) {
        consolePrint("Time=%07ld[us], %s", static_cast<long>(watch.elapsed()), what);
    };

    begin();
    for (std::int32_t i = 0; i < 10000; ++i) {
        db.setLong(ident, i);
        db.getLong(ident);
    }
    report("Set/Get single db var, old command");

    begin();
    for (std::int32_t i = 0; i < 10000; ++i) {
        points[0]->set(i);
        points[0]->get();
    }
    report("Set/Get single db var, DataBaseVariable");

    begin();
    for (std::int32_t i = 0; i < 10000; ++i) {
        std::fill(values.begin(), values.end(), i);
        db.setLongVector(ident, values);
        db.getLongVector(ident, back);
    }
    report("Set/Get vector db var, old command");

    // The whole item as one vector datapoint.
    zeb::datapoint::detail::DbVectorDatapoint<zeb::datapoint::LongVectorDatapoint> vector(
        std::make_shared<const zeb::datapoint::DbVectorDatapointConfig>(id, DataBaseIdent::kOwnUnit), db);
    ZEBVector<std::int32_t> vectorValues(count, 0);
    ZEBVector<std::int32_t> vectorBack;
    begin();
    for (std::int32_t i = 0; i < 10000; ++i) {
        for (std::int32_t k = 0; k < count; ++k) {
            vectorValues[k] = i;
        }
        vector.set(vectorValues);
        vector.get(vectorBack);
    }
    report("Set/Get vector db var, DataBaseVariable");
}
