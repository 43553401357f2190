#include "Base/ZEBGeneral/Source/DataBaseStoragePlaces.h"

#include <algorithm>
#include <mutex>

#include "Base/ZEBGeneral/Source/DataBaseTable.h"

namespace storageplaces {
namespace {
std::mutex g_mutex;
std::vector<std::int32_t> g_places;
} // namespace

void registerStoragePlace(std::int32_t place) {
    std::lock_guard<std::mutex> guard(g_mutex);
    if (std::find(g_places.begin(), g_places.end(), place) == g_places.end()) {
        g_places.push_back(place);
    }
}

bool isRegistered(std::int32_t place) {
    std::lock_guard<std::mutex> guard(g_mutex);
    return std::find(g_places.begin(), g_places.end(), place) != g_places.end();
}

std::vector<std::int32_t> registeredPlaces() {
    std::lock_guard<std::mutex> guard(g_mutex);
    return g_places;
}

std::vector<std::int32_t> recordedItemIds() {
    const std::vector<std::int32_t> places = registeredPlaces();
    // Read from the table itself, so that rows added after the registration count too.
    DataBaseTable& table = DataBaseTable::instance();
    std::vector<std::int32_t> ids;
    const int rows = table.size();
    for (int i = 0; i < rows; ++i) {
        const DataBaseTableItem& row = table.row(i);
        if (std::find(places.begin(), places.end(), row.storagePlace) != places.end()) {
            ids.push_back(row.id);
        }
    }
    return ids;
}

void resetForTest() {
    std::lock_guard<std::mutex> guard(g_mutex);
    g_places.clear();
}

} // namespace storageplaces
