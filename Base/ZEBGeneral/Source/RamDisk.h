#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "Base/Hw/Posix/ZEBMutex.h"
#include "Base/ZEBGeneral/Source/RamDiskFile.h"

// The process's RAM disk: 100 files in one flat directory, contents in chains of
// 500-byte clusters. An open file is addressed by the index of its slot (0..99, -1 none).
// Clusters never go back to the system: they move between the files and the spare chain.
class RamDisk {
public:
    static constexpr int kFileSlots = 100;

    // The process-wide disk, created on first use under the singleton lock.
    static RamDisk& instance();

    RamDisk();
    RamDisk(const RamDisk&) = delete;
    RamDisk& operator=(const RamDisk&) = delete;

    // Handle of the opened file, -1 on failure (see the file modes of the file objects).
    int open(const std::string& name, std::int32_t mode);
    bool close(int handle);
    bool remove(const std::string& name);
    bool exists(const std::string& name);
    int countFiles();
    // Names of every file in slot order; true when at least one was added.
    bool listNames(std::vector<std::string>& out);
    struct Entry {
        std::string name;
        std::int32_t size = 0;
        std::time_t time = 0;
    };
    bool listFileData(std::vector<Entry>& out);
    bool totalSizeMB(double& out);
    bool freeSizeMB(double& out);

    bool readLine(int handle, char* buffer, int size, bool keepNewline);
    bool readLine(int handle, std::string& line, bool keepNewline);
    int readChar(int handle);
    bool atEnd(int handle);
    bool writeText(int handle, const char* text, bool newline);
    bool writeChar(int handle, int ch);
    int readBlock(int handle, void* buffer, int size, int count);
    int writeBlock(int handle, const void* data, int size, int count);
    std::int32_t size(int handle);
    bool getFileTimes(int handle, std::time_t* created, std::time_t* accessed, std::time_t* written);
    bool setFileTimes(int handle, const std::time_t* created, const std::time_t* accessed,
                      const std::time_t* written);

private:
    RamDiskFile* slot(int handle);
    std::size_t allClusters() const;

    ZEBMutex m_mutex{"RamDisk"}; // guards the directory operations
    std::vector<RamDiskFile> m_files;
    RamDiskFile::ClusterList m_spare;
};
