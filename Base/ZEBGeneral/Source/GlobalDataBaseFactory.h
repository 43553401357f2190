#pragma once

#include <atomic>

class ZEBDataBase;

// Holds the node's installed parameter database. Asked for one when none is installed, it
// creates the built-in stand-alone database over the process-wide item table and the NV-RAM
// proxy, and says so on the console.
class GlobalDataBaseFactory {
public:
    static GlobalDataBaseFactory& instance();

    // Installs the database (not owned); a later install replaces it.
    void install(ZEBDataBase* database);
    bool isInstalled() const { return m_database.load() != nullptr; }
    ZEBDataBase* dataBase();

    GlobalDataBaseFactory(const GlobalDataBaseFactory&) = delete;
    GlobalDataBaseFactory& operator=(const GlobalDataBaseFactory&) = delete;

private:
    GlobalDataBaseFactory() = default;
    std::atomic<ZEBDataBase*> m_database{nullptr};
};
