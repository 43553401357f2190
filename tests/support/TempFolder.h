#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace zeb::test {

// A fresh folder under the system's temporary directory, removed with its contents at the
// end of the test.
class TempFolder {
public:
    explicit TempFolder(const char* prefix = "zebtest") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (char* made = mkdtemp(pattern.data()); made != nullptr) {
            m_path = made;
        }
    }
    ~TempFolder() {
        if (!m_path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

} // namespace zeb::test
