#include "Base/Base/Source/NetworkSettings.h"

#include <map>
#include <mutex>
#include <utility>

namespace networksettings {
namespace {
struct Settings {
    std::mutex mutex;
    std::map<std::pair<int, std::string>, bool> values;
    std::map<std::pair<int, std::string>, bool> defaults;
};
Settings& settings() {
    static Settings s;
    return s;
}
} // namespace

bool get(int group, const std::string& name, bool defaultValue) {
    Settings& s = settings();
    std::lock_guard<std::mutex> lock(s.mutex);
    const auto key = std::make_pair(group, name);
    if (auto it = s.values.find(key); it != s.values.end()) {
        return it->second;
    }
    return s.defaults.emplace(key, defaultValue).first->second;
}

void set(int group, const std::string& name, bool value) {
    Settings& s = settings();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.values[std::make_pair(group, name)] = value;
}

void resetForTest() {
    Settings& s = settings();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.values.clear();
    s.defaults.clear();
}

} // namespace networksettings
