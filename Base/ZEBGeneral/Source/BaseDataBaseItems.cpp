#include "Base/ZEBGeneral/Source/BaseDataBaseItems.h"

#include <limits>
#include <mutex>
#include <vector>

#include "Base/ZEBGeneral/Source/DataBaseItemIds.h"
#include "Base/ZEBGeneral/Source/DataBaseTable.h"

bool localItemsOnApplication = false;

namespace {
constexpr double kLongMin = std::numeric_limits<std::int32_t>::min();
constexpr double kLongMax = std::numeric_limits<std::int32_t>::max();
constexpr double kDWordMax = std::numeric_limits<std::uint32_t>::max();

// memType: 0 NV-RAM (kept and exported), 1 RAM.
struct NumericRow {
    std::int32_t id;
    const char* name;
    std::int32_t type;
    std::int32_t memType;
    std::int32_t count;
    double minValue;
    double defaultValue;
    double maxValue;
};

struct TextRow {
    std::int32_t id;
    const char* name;
    std::int32_t type; // DBT_STRING or DBT_WSTRING
    std::int32_t memType;
    std::int32_t maxLength;
    const char* defaultText;
};

// The base items: storage place 0 (one copy per application unit), all access.
const NumericRow kBaseRows[] = {
    {DBI_ALLOC_BY_OP_NO, "DBI_ALLOC_BY_OP_NO", DBT_LONG, 1, 1, -2, -2, 7},
    {DBI_OPT_1_ALLOC_BY_OP_NO, "DBI_OPT_1_ALLOC_BY_OP_NO", DBT_LONG, 1, 1, -2, -2, 7},
    {DBI_OPT_2_ALLOC_BY_OP_NO, "DBI_OPT_2_ALLOC_BY_OP_NO", DBT_LONG, 1, 1, -2, -2, 7},
    {DBI_OP_LEFT_LEVERS_CENTERED, "DBI_OP_LEFT_LEVERS_CENTERED", DBT_BOOL, 1, 4, 0, 0, 1},
    {DBI_OP_RIGHT_LEVERS_CENTERED, "DBI_OP_RIGHT_LEVERS_CENTERED", DBT_BOOL, 1, 4, 0, 0, 1},
    {DBI_DEC_LEVERS_CENTERED, "DBI_DEC_LEVERS_CENTERED", DBT_BOOL, 1, 4, 0, 0, 1},
    {DBI_LEVER_V_X, "DBI_LEVER_V_X", DBT_FLOAT, 1, 4, -100, 0, 100},
    {DBI_LEVER_V_Y, "DBI_LEVER_V_Y", DBT_FLOAT, 1, 4, -100, 0, 100},
    {DBI_LEVER_V_Z, "DBI_LEVER_V_Z", DBT_FLOAT, 1, 4, -100, 0, 100},
    {DBI_DIGITAL_LEVER, "DBI_DIGITAL_LEVER", DBT_LONG, 1, 2, 0, 0, 31},
    {DBI_CONNECTED_LEVER_ERROR, "DBI_CONNECTED_LEVER_ERROR", DBT_LONG, 1, 1, kLongMin, 0, kLongMax},
    {DBI_OPT_1_LEVER_V_X, "DBI_OPT_1_LEVER_V_X", DBT_FLOAT, 1, 4, -100, 0, 100},
    {DBI_OPT_1_LEVER_V_Y, "DBI_OPT_1_LEVER_V_Y", DBT_FLOAT, 1, 4, -100, 0, 100},
    {DBI_OPT_1_LEVER_V_Z, "DBI_OPT_1_LEVER_V_Z", DBT_FLOAT, 1, 4, -100, 0, 100},
    {DBI_OPT_1_DIGITAL_LEVER, "DBI_OPT_1_DIGITAL_LEVER", DBT_LONG, 1, 2, 0, 0, 31},
    {DBI_OPT_1_CONNECTED_LEVER_ERROR, "DBI_OPT_1_CONNECTED_LEVER_ERROR", DBT_LONG, 1, 1, kLongMin, 0,
     kLongMax},
    {DBI_OPT_2_LEVER_V_X, "DBI_OPT_2_LEVER_V_X", DBT_FLOAT, 1, 4, -100, 0, 100},
    {DBI_OPT_2_LEVER_V_Y, "DBI_OPT_2_LEVER_V_Y", DBT_FLOAT, 1, 4, -100, 0, 100},
    {DBI_OPT_2_LEVER_V_Z, "DBI_OPT_2_LEVER_V_Z", DBT_FLOAT, 1, 4, -100, 0, 100},
    {DBI_OPT_2_DIGITAL_LEVER, "DBI_OPT_2_DIGITAL_LEVER", DBT_LONG, 1, 2, 0, 0, 31},
    {DBI_OPT_2_CONNECTED_LEVER_ERROR, "DBI_OPT_2_CONNECTED_LEVER_ERROR", DBT_LONG, 1, 1, kLongMin, 0,
     kLongMax},
    {DBI_LEVER_ERROR, "DBI_LEVER_ERROR", DBT_LONG, 1, 8, kLongMin, 0, kLongMax},
    {DBI_MU_LEVER_DATA, "DBI_MU_LEVER_DATA", DBT_LONG, 1, 16, -100, 0, 100},
    {DBI_MU_LEVER_BUTTON_DATA, "DBI_MU_LEVER_BUTTON_DATA", DBT_LONG, 1, 1, kLongMin, 0, kLongMax},
    {DBI_MU_STATUS_DATA, "DBI_MU_STATUS_DATA", DBT_LONG, 1, 1, 0, 0, 63},
    {DBI_MU_STATUS_STATUS, "DBI_MU_STATUS_STATUS", DBT_DWORD, 1, 2, 0, 0, kDWordMax},
    {DBI_MU_STATUS_LAYOUT_ID, "DBI_MU_STATUS_LAYOUT_ID", DBT_WORD, 1, 2, 0, 0, 65535},
    {DBI_MU_TEXT_REPLY, "DBI_MU_TEXT_REPLY", DBT_WORD, 1, 2, 0, 255, 65535},
    {DBI_MU_LED_DATA, "DBI_MU_LED_DATA", DBT_DWORD, 1, 6, 0, 0, kDWordMax},
    {DBI_MU_JOG_DIAL, "DBI_MU_JOG_DIAL", DBT_LONG, 1, 1, -8000, 0, 8000},
    {DBI_MU_MESSAGE_COUNTER, "DBI_MU_MESSAGE_COUNTER", DBT_LONG, 1, 1, 0, 0, 127},
    {DBI_DEC_LEVER_ERROR, "DBI_DEC_LEVER_ERROR", DBT_LONG, 1, 4, kLongMin, 0, kLongMax},
    {DBI_CENTRAL_IO_STATUS_PART1, "DBI_CENTRAL_IO_STATUS_PART1", DBT_LONG, 1, 4, kLongMin, 0, kLongMax},
    {DBI_CENTRAL_IO_STATUS_PART2, "DBI_CENTRAL_IO_STATUS_PART2", DBT_LONG, 1, 4, kLongMin, 0, kLongMax},
    {DBI_LOCAL_IO_STATUS_PART1, "DBI_LOCAL_IO_STATUS_PART1", DBT_LONG, 1, 4, kLongMin, 0, kLongMax},
    {DBI_LOCAL_IO_STATUS_PART2, "DBI_LOCAL_IO_STATUS_PART2", DBT_LONG, 1, 4, kLongMin, 0, kLongMax},
    {DBI_LOCAL_RES_STATUS_PART1, "DBI_LOCAL_RES_STATUS_PART1", DBT_LONG, 1, 4, kLongMin, 0, kLongMax},
    {DBI_LOCAL_RES_STATUS_PART2, "DBI_LOCAL_RES_STATUS_PART2", DBT_LONG, 1, 4, kLongMin, 0, kLongMax},
    {DBI_CENTRAL_RES_STATUS_PART1, "DBI_CENTRAL_RES_STATUS_PART1", DBT_LONG, 1, 4, kLongMin, 0, kLongMax},
    {DBI_CENTRAL_RES_STATUS_PART2, "DBI_CENTRAL_RES_STATUS_PART2", DBT_LONG, 1, 4, kLongMin, 0, kLongMax},
    {DBI_CENTRAL_DECT2_STATUS_PART, "DBI_CENTRAL_DECT2_STATUS_PART", DBT_LONG, 1, 4, kLongMin, 0, kLongMax},
    {DBI_LOCAL_DECT2_STATUS_PART, "DBI_LOCAL_DECT2_STATUS_PART", DBT_LONG, 1, 4, kLongMin, 0, kLongMax},
    {DBI_CENTRAL_DECT3_STATUS_PART1, "DBI_CENTRAL_DECT3_STATUS_PART1", DBT_LONG, 1, 4, kLongMin, 0, kLongMax},
    {DBI_LOCAL_DECT3_STATUS_PART1, "DBI_LOCAL_DECT3_STATUS_PART1", DBT_LONG, 1, 4, kLongMin, 0, kLongMax},
    {DBI_CENTRAL_DECT3_STATUS_PART2, "DBI_CENTRAL_DECT3_STATUS_PART2", DBT_LONG, 1, 4, kLongMin, 0, kLongMax},
    {DBI_CENTRAL_IOT2_MODULE_POLL, "DBI_CENTRAL_IOT2_MODULE_POLL", DBT_BOOL, 1, 8, 0, 0, 1},
    {DBI_LOCAL_IOT2_MODULE_POLL, "DBI_LOCAL_IOT2_MODULE_POLL", DBT_BOOL, 1, 8, 0, 0, 1},
    {DBI_DB_LOADING_PARAMETERS, "DBI_DB_LOADING_PARAMETERS", DBT_BOOL, 1, 1, 0, 0, 1},
    {DBI_CENTRAL_IOT2_STATUS_PART1, "DBI_CENTRAL_IOT2_STATUS_PART1", DBT_LONG, 1, 8, kLongMin, 0, kLongMax},
    {DBI_CENTRAL_IOT2_STATUS_PART2, "DBI_CENTRAL_IOT2_STATUS_PART2", DBT_LONG, 1, 8, kLongMin, 0, kLongMax},
    {DBI_LOCAL_IOT2_STATUS_PART1, "DBI_LOCAL_IOT2_STATUS_PART1", DBT_LONG, 1, 8, kLongMin, 0, kLongMax},
    {DBI_LOCAL_IOT2_STATUS_PART2, "DBI_LOCAL_IOT2_STATUS_PART2", DBT_LONG, 1, 8, kLongMin, 0, kLongMax},
    {DBI_SERIAL_DCCM_STATUS_PART, "DBI_SERIAL_DCCM_STATUS_PART", DBT_LONG, 1, 4, kLongMin, 0, kLongMax},
    {DBI_CENTRAL_IOT2_MODULE_STATUS_PART1, "DBI_CENTRAL_IOT2_MODULE_STATUS_PART1", DBT_LONG, 1, 8, kLongMin,
     0, kLongMax},
    {DBI_CENTRAL_IOT2_MODULE_STATUS_PART2, "DBI_CENTRAL_IOT2_MODULE_STATUS_PART2", DBT_LONG, 1, 8, kLongMin,
     0, kLongMax},
    {DBI_LOCAL_IOT2_MODULE_STATUS_PART1, "DBI_LOCAL_IOT2_MODULE_STATUS_PART1", DBT_LONG, 1, 8, kLongMin, 0,
     kLongMax},
    {DBI_LOCAL_IOT2_MODULE_STATUS_PART2, "DBI_LOCAL_IOT2_MODULE_STATUS_PART2", DBT_LONG, 1, 8, kLongMin, 0,
     kLongMax},
    {DBI_FREE_HEAP_MEMORY, "DBI_FREE_HEAP_MEMORY", DBT_LONG, 1, 1, kLongMin, 0, kLongMax},
    {DBI_PERF_FREE_HANDLES, "DBI_PERF_FREE_HANDLES", DBT_LONG, 1, 1, kLongMin, 0, kLongMax},
    {DBI_PERF_FREE_OBJECTS, "DBI_PERF_FREE_OBJECTS", DBT_LONG, 1, 1, kLongMin, 0, kLongMax},
    {DBI_PERF_FREE_TYPES, "DBI_PERF_FREE_TYPES", DBT_LONG, 1, 1, kLongMin, 0, kLongMax},
    {DBI_SYSTEM_EXIT, "DBI_SYSTEM_EXIT", DBT_BOOL, 1, 1, 0, 0, 1},
    {DBI_STARTUP_FINISHED, "DBI_STARTUP_FINISHED", DBT_BOOL, 1, 1, 0, 0, 1},
    {DBI_STARTUP_STATUS_STR_ID, "DBI_STARTUP_STATUS_STR_ID", DBT_LONG, 1, 1, kLongMin, 0, kLongMax},
    {DBI_RIGID_LOW_PART, "DBI_RIGID_LOW_PART", DBT_LONG, 1, 1, kLongMin, 0, kLongMax},
    {DBI_RIGID_HIGH_PART, "DBI_RIGID_HIGH_PART", DBT_LONG, 1, 1, kLongMin, 0, kLongMax},
    {DBI_ACTUAL_DATE, "DBI_ACTUAL_DATE", DBT_LONG, 1, 1, kLongMin, 0, kLongMax},
    {DBI_ACTUAL_TIME, "DBI_ACTUAL_TIME", DBT_LONG, 1, 1, kLongMin, 0, kLongMax},
    {DBI_TCPIP_ETHERNET_INTERFACE1_IP_ADDRESS, "DBI_TCPIP_ETHERNET_INTERFACE1_IP_ADDRESS", DBT_DWORD, 0, 20,
     0, 0, kDWordMax},
    {DBI_TCPIP_ETHERNET_INTERFACE1_NET_MASK, "DBI_TCPIP_ETHERNET_INTERFACE1_NET_MASK", DBT_DWORD, 0, 20, 0,
     4294967040.0, kDWordMax},
    {DBI_TCPIP_ETHERNET_INTERFACE1_DEFAULT_GATEWAY, "DBI_TCPIP_ETHERNET_INTERFACE1_DEFAULT_GATEWAY",
     DBT_DWORD, 0, 20, 0, 0, kDWordMax},
    {DBI_TCPIP_ETHERNET_INTERFACE1_TYPE, "DBI_TCPIP_ETHERNET_INTERFACE1_TYPE", DBT_LONG, 0, 20, 0, 0, 100},
    {DBI_TCPIP_ETHERNET_INTERFACE1_STATUS, "DBI_TCPIP_ETHERNET_INTERFACE1_STATUS", DBT_LONG, 1, 20, -1, 0,
     10},
    {DBI_TCPIP_WLAN_INTERFACE1_IP_ADDRESS, "DBI_TCPIP_WLAN_INTERFACE1_IP_ADDRESS", DBT_DWORD, 0, 1, 0, 0,
     kDWordMax},
    {DBI_TCPIP_WLAN_INTERFACE1_NET_MASK, "DBI_TCPIP_WLAN_INTERFACE1_NET_MASK", DBT_DWORD, 0, 1, 0,
     4294967040.0, kDWordMax},
    {DBI_TCPIP_WLAN_INTERFACE1_DEFAULT_GATEWAY, "DBI_TCPIP_WLAN_INTERFACE1_DEFAULT_GATEWAY", DBT_DWORD, 0, 1,
     0, 0, kDWordMax},
    {DBI_TCPIP_WLAN_INTERFACE1_TYPE, "DBI_TCPIP_WLAN_INTERFACE1_TYPE", DBT_LONG, 0, 1, 0, 0, 100},
    {DBI_TCPIP_WLAN_INTERFACE1_STATUS, "DBI_TCPIP_WLAN_INTERFACE1_STATUS", DBT_LONG, 1, 1, -1, 0, 10},
    {DBI_TCPIP_WLAN_INTERFACE1_INFRASTRUCTURE_MODE, "DBI_TCPIP_WLAN_INTERFACE1_INFRASTRUCTURE_MODE", DBT_LONG,
     0, 1, 0, 0, 5},
    {DBI_TCPIP_WLAN_INTERFACE1_AUTHENTICATION_MODE, "DBI_TCPIP_WLAN_INTERFACE1_AUTHENTICATION_MODE", DBT_LONG,
     0, 1, 0, 0, 10},
    {DBI_TCPIP_WLAN_INTERFACE1_ENCRYPTION_TYPE, "DBI_TCPIP_WLAN_INTERFACE1_ENCRYPTION_TYPE", DBT_LONG, 0, 1,
     0, 0, 5},
    {DBI_TCPIP_WLAN_INTERFACE1_CHANNEL, "DBI_TCPIP_WLAN_INTERFACE1_CHANNEL", DBT_LONG, 0, 1, 1, 1, 14},
    {DB_CODE_REVISION, "DB_CODE_REVISION", DBT_LONG, 1, 1, kLongMin, 0, kLongMax},
    {DBI_EXT_MEMORY_IN_USE, "DBI_EXT_MEMORY_IN_USE", DBT_LONG, 1, 1, kLongMin, 0, kLongMax},
    {DBI_LOGIN_LEVEL, "DBI_LOGIN_LEVEL", DBT_LONG, 1, 1, kLongMin, 0, kLongMax},
    {DBI_LOGIN_OP_REQUIRED, "DBI_LOGIN_OP_REQUIRED", DBT_BOOL, 0, 1, 0, 0, 1},
    {DBI_LOGIN_OP_PASSWD, "DBI_LOGIN_OP_PASSWD", DBT_LONG, 0, 4, kLongMin, 0, kLongMax},
    {DBI_LOGIN_SE_PASSWD, "DBI_LOGIN_SE_PASSWD", DBT_LONG, 0, 4, kLongMin, 0, kLongMax},
    {DBI_LOGIN_AC_PASSWD, "DBI_LOGIN_AC_PASSWD", DBT_LONG, 0, 4, kLongMin, 0, kLongMax},
    {DBI_LOGIN_TIMEOUT, "DBI_LOGIN_TIMEOUT", DBT_LONG, 0, 1, 0, 0, kLongMax},
    {DBI_CENTRAL_IOT2_MODULE_INFO_PART1, "DBI_CENTRAL_IOT2_MODULE_INFO_PART1", DBT_LONG, 1, 8, kLongMin, 0,
     kLongMax},
    {DBI_CENTRAL_IOT2_MODULE_INFO_PART2, "DBI_CENTRAL_IOT2_MODULE_INFO_PART2", DBT_LONG, 1, 8, kLongMin, 0,
     kLongMax},
    {DBI_LOCAL_IOT2_MODULE_INFO_PART1, "DBI_LOCAL_IOT2_MODULE_INFO_PART1", DBT_LONG, 1, 8, kLongMin, 0,
     kLongMax},
    {DBI_LOCAL_IOT2_MODULE_INFO_PART2, "DBI_LOCAL_IOT2_MODULE_INFO_PART2", DBT_LONG, 1, 8, kLongMin, 0,
     kLongMax},
    {DBI_WLAN_TCPIP_IP, "DBI_WLAN_TCPIP_IP", DBT_LONG, 0, 4, 0, 0, 255},
    {DBI_WLAN_TCPIP_MASK, "DBI_WLAN_TCPIP_MASK", DBT_LONG, 0, 4, 0, 0, 255},
    {DBI_WLAN_TCPIP_DG, "DBI_WLAN_TCPIP_DG", DBT_LONG, 0, 4, 0, 0, 255},
    {DBI_WLAN_IN_WLAN_MODE, "DBI_WLAN_IN_WLAN_MODE", DBT_BOOL, 0, 1, 0, 0, 1},
    {DBI_WLAN_ENABLE_ENCRYPTION, "DBI_WLAN_ENABLE_ENCRYPTION", DBT_BOOL, 0, 1, 0, 0, 1},
    {DBI_WLAN_TRANSMIT_KEY, "DBI_WLAN_TRANSMIT_KEY", DBT_LONG, 0, 1, 0, 0, 3},
    {DBI_WLAN_KEY_IN_ASCII, "DBI_WLAN_KEY_IN_ASCII", DBT_LONG, 0, 1, 0, 1, 1},
    {DBI_WLAN_USE_SNMP, "DBI_WLAN_USE_SNMP", DBT_BOOL, 0, 1, 0, 1, 1},
    {DBI_WLAN_WEP_KEY_TYPE, "DBI_WLAN_WEP_KEY_TYPE", DBT_LONG, 0, 1, 0, 0, 3},
    {DBI_CONSOLE_CMD_STATUS, "DBI_CONSOLE_CMD_STATUS", DBT_LONG, 1, 1, 0, 0, 100},
    {DBI_PERF_PROXY_ROUND_TIME, "DBI_PERF_PROXY_ROUND_TIME", DBT_FLOAT, 1, 1, 0, 0, 1.0e9},
    {DBI_ACL_STRING_ID, "DBI_ACL_STRING_ID", DBT_LONG, 1, 1, kLongMin, 0, kLongMax},
    {DBI_MENU_EVENT_INFO_TIMER, "DBI_MENU_EVENT_INFO_TIMER", DBT_LONG, 1, 1, kLongMin, 0, kLongMax},
};

const TextRow kBaseTextRows[] = {
    {DBI_TCPIP_WLAN_INTERFACE1_SSID, "DBI_TCPIP_WLAN_INTERFACE1_SSID", DBT_WSTRING, 0, 32, ""},
    {DBI_TCPIP_WLAN_INTERFACE1_ENCRYPTION_KEY, "DBI_TCPIP_WLAN_INTERFACE1_ENCRYPTION_KEY", DBT_WSTRING, 0, 32,
     ""},
    {DBI_WLAN_SSID, "DBI_WLAN_SSID", DBT_WSTRING, 0, 32, "ANY"},
    {DBI_WLAN_STATION_NAME, "DBI_WLAN_STATION_NAME", DBT_WSTRING, 0, 32, ""},
    {DBI_WLAN_ENCRYPTION_KEY_1, "DBI_WLAN_ENCRYPTION_KEY_1", DBT_WSTRING, 0, 28, "0x"},
    {DBI_WLAN_ENCRYPTION_KEY_2, "DBI_WLAN_ENCRYPTION_KEY_2", DBT_WSTRING, 0, 28, "0x"},
    {DBI_WLAN_ENCRYPTION_KEY_3, "DBI_WLAN_ENCRYPTION_KEY_3", DBT_WSTRING, 0, 28, "0x"},
    {DBI_WLAN_ENCRYPTION_KEY_4, "DBI_WLAN_ENCRYPTION_KEY_4", DBT_WSTRING, 0, 28, "0x"},
};

// Local items of the display and application kinds (storage place 1).
const NumericRow kLocalRows[] = {
    {-100004, "LDBI_100004", DBT_LONG, 0, 1, 0, 0, 7},
    {-100005, "LDBI_100005", DBT_LONG, 0, 1, kLongMin, -32, kLongMax},
    {-100006, "LDBI_100006", DBT_BOOL, 0, 1, 0, 1, 1},
    {LDBI_LOAD_SAVE_UNIT, "LDBI_LOAD_SAVE_UNIT", DBT_LONG, 0, 1, kLongMin, 0, kLongMax},
    {-100011, "LDBI_100011", DBT_LONG, 0, 1, 0, 10, 100},
    {LDBI_LS_DRILLDATA_UNIT, "LDBI_LS_DRILLDATA_UNIT", DBT_LONG, 0, 1, 0, 1, 2},
    {-100014, "LDBI_100014", DBT_BOOL, 0, 1, 0, 0, 1},
    {-100015, "LDBI_100015", DBT_LONG, 0, 1, kLongMin, -32, kLongMax},
    {LDBI_LS_AUTOSAVE_DRILL_UNIT, "LDBI_LS_AUTOSAVE_DRILL_UNIT", DBT_LONG, 0, 1, kLongMin, 0, kLongMax},
    {-100019, "LDBI_100019", DBT_FLOAT, 1, 1, 0, 0, 100},
    {-100020, "LDBI_100020", DBT_LONG, 0, 1, 0, 0, 100},
    {-100021, "LDBI_100021", DBT_BOOL, 0, 1, 0, 1, 1},
    {-100022, "LDBI_100022", DBT_LONG, 0, 1, kLongMin, -32, kLongMax},
    {-100023, "LDBI_100023", DBT_BOOL, 0, 1, 0, 1, 1},
    {-100024, "LDBI_100024", DBT_LONG, 0, 1, kLongMin, -32, kLongMax},
    {-100025, "LDBI_100025", DBT_BOOL, 0, 1, 0, 1, 1},
    {-100026, "LDBI_100026", DBT_LONG, 0, 1, kLongMin, -32, kLongMax},
    {-100040, "LDBI_100040", DBT_BOOL, 0, 1, 0, 1, 1},
    {-100041, "LDBI_100041", DBT_LONG, 0, 1, kLongMin, -32, kLongMax},
    {-100042, "LDBI_100042", DBT_BOOL, 0, 1, 0, 1, 1},
    {-100043, "LDBI_100043", DBT_LONG, 0, 1, kLongMin, -32, kLongMax},
    {-100100, "LDBI_100100", DBT_FLOAT, 0, 1, 0, 1, 1},
    {LDBI_SHOW_ACL, "LDBI_SHOW_ACL", DBT_BOOL, 0, 1, 0, 0, 1},
    {LDBI_SELECTED_LANGUAGE, "LDBI_SELECTED_LANGUAGE", DBT_LONG, 0, 1, kLongMin, 0, kLongMax},
    {LDBI_CONSOLE_CMD_TEST_LONG, "LDBI_CONSOLE_CMD_TEST_LONG", DBT_LONG, 1, 10, kLongMin, 0, kLongMax},
};

const TextRow kLocalTextRows[] = {
    {LDBI_WLAN_ENCRYPTION_KEY_1, "LDBI_WLAN_ENCRYPTION_KEY_1", DBT_WSTRING, 0, 28, "0x"},
    {LDBI_WLAN_ENCRYPTION_KEY_2, "LDBI_WLAN_ENCRYPTION_KEY_2", DBT_WSTRING, 0, 28, "0x"},
    {LDBI_WLAN_ENCRYPTION_KEY_3, "LDBI_WLAN_ENCRYPTION_KEY_3", DBT_WSTRING, 0, 28, "0x"},
    {LDBI_WLAN_ENCRYPTION_KEY_4, "LDBI_WLAN_ENCRYPTION_KEY_4", DBT_WSTRING, 0, 28, "0x"},
    {-100126, "LDBI_100126", DBT_STRING, 0, 32, ""},
    {-100127, "LDBI_100127", DBT_WSTRING, 0, 32, ""},
};

// Local items of module kind 6 (storage place 6).
const NumericRow kKind6Rows[] = {
    {LDBI_LS_DRILLDATA_UNIT, "LDBI_LS_DRILLDATA_UNIT", DBT_LONG, 0, 1, 0, 2, 2},
    {LDBI_CONSOLE_CMD_TEST_LONG, "LDBI_CONSOLE_CMD_TEST_LONG", DBT_LONG, 1, 10, kLongMin, 0, kLongMax},
};

DataBaseTableItem numericItem(const NumericRow& r, std::int32_t storagePlace) {
    return DataBaseTableItem(r.id, r.name, r.type, r.memType, storagePlace, r.count, r.minValue,
                             r.defaultValue, r.maxValue, 0, nullptr, DataBaseTableItem::kAllAccess);
}

DataBaseTableItem textItem(const TextRow& r, std::int32_t storagePlace) {
    if (r.type == DBT_STRING) {
        return DataBaseTableItem(r.id, r.name, r.memType, storagePlace, r.maxLength, r.defaultText, 0,
                                 DataBaseTableItem::kAllAccess);
    }
    return DataBaseTableItem(r.id, r.name, r.memType, storagePlace, r.maxLength,
                             ZEBStringUC(ZEBString(r.defaultText)), 0, DataBaseTableItem::kAllAccess);
}

std::vector<DataBaseTableItem> makeLocalTable(std::int32_t kind) {
    std::vector<DataBaseTableItem> rows;
    if (kind == 6) {
        const std::int32_t place = localItemsOnApplication ? 0 : 6;
        for (const NumericRow& r : kKind6Rows) {
            rows.push_back(numericItem(r, place));
        }
        return rows;
    }
    const std::int32_t place = localItemsOnApplication ? 0 : 1;
    for (const NumericRow& r : kLocalRows) {
        DataBaseTableItem row = numericItem(r, place);
        // The drill-data unit defaults to 0 on the display kind.
        if (r.id == LDBI_LS_DRILLDATA_UNIT && kind == 1) {
            row.defaultValues.assign(row.defaultValues.size(), 0.0);
        }
        rows.push_back(row);
    }
    for (const TextRow& r : kLocalTextRows) {
        rows.push_back(textItem(r, place));
    }
    return rows;
}

// Each local table is made once per process, on first need.
const std::vector<DataBaseTableItem>& ensureLocalTable(std::int32_t kind) {
    static std::mutex mutex;
    static std::vector<DataBaseTableItem> displayTable;
    static std::vector<DataBaseTableItem> kind6Table;
    static bool displayMade = false;
    static bool kind6Made = false;
    std::lock_guard<std::mutex> lock(mutex);
    if (kind == 6) {
        if (!kind6Made) {
            kind6Table = makeLocalTable(6);
            kind6Made = true;
        }
        return kind6Table;
    }
    if (!displayMade) {
        displayTable = makeLocalTable(kind);
        displayMade = true;
    }
    return displayTable;
}
} // namespace

void createBaseDataBaseItems(DataBaseTable* table) {
    DataBaseTable& target = table != nullptr ? *table : DataBaseTable::instance();
    for (const NumericRow& r : kBaseRows) {
        target.add(numericItem(r, 0));
    }
    for (const TextRow& r : kBaseTextRows) {
        target.add(textItem(r, 0));
    }
}

void createLocalDataBaseItems(std::int32_t nodeKind, DataBaseTable* table) {
    DataBaseTable& target = table != nullptr ? *table : DataBaseTable::instance();
    for (const DataBaseTableItem& row : ensureLocalTable(nodeKind)) {
        target.add(row);
    }
}

bool addLocalDataBaseItem(std::int32_t itemId, std::int32_t type, std::int32_t numberOfItems, double minimum,
                          double defaultValue, double maximum, const char* name) {
    const std::int32_t place = localItemsOnApplication ? 0 : 1;
    return DataBaseTable::instance().add(DataBaseTableItem(itemId, name, type, 1, place, numberOfItems,
                                                           minimum, defaultValue, maximum, 0, nullptr,
                                                           DataBaseTableItem::kAllAccess));
}
