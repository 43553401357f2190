#pragma once

#include <cstdint>
#include <ctime>
#include <list>
#include <string>

#include "Base/ZEBGeneral/Source/RamDiskCluster.h"

// One slot of the RAM disk. Clusters freed by the file go to the disk's shared spare chain
// and are taken from there before new memory is allocated.
class RamDiskFile {
public:
    using ClusterList = std::list<RamDiskCluster>;

    RamDiskFile() = default;
    void setSpareChain(ClusterList* spare) { m_spare = spare; }

    // Opens the file in the given mode (see the disk's open); false when refused.
    bool open(const std::string& name, std::int32_t mode);
    bool close();
    // Frees the clusters and the slot; false when the file is open.
    bool release();

    bool writeByte(unsigned char byte);
    // Next byte, -1 at the end (or in a mode that does not read).
    int readByte();
    bool writeText(const char* text, bool newline);
    bool readLine(char* buffer, int size, bool keepNewline);
    bool readLine(std::string& line, bool keepNewline);
    int readBlock(void* buffer, int size, int count);
    int writeBlock(const void* data, int size, int count);

    bool inUse() const { return m_inUse; }
    bool atEnd() const;
    std::int32_t mode() const { return m_mode; }
    const std::string& name() const { return m_name; }
    std::int32_t size() const { return m_size; }
    std::size_t clusterCount() const { return m_clusters.size(); }

    void getTimes(std::time_t* created, std::time_t* accessed, std::time_t* written) const;
    void setTimes(const std::time_t* created, const std::time_t* accessed, const std::time_t* written);

private:
    void truncate();
    void flush();
    void stampAccess();
    void stampWrite();
    bool writing() const { return m_mode == 2 || m_mode == 4 || m_mode == 6 || m_mode == 8; }
    bool reading() const { return m_mode == 1 || m_mode == 5; }

    bool m_atEnd = false;
    bool m_appendNewCluster = false;
    bool m_inUse = false;
    std::string m_name;
    std::int32_t m_mode = 0;
    ClusterList m_clusters;
    RamDiskCluster m_work;
    ClusterList::iterator m_readCursor;
    std::int32_t m_size = 0;
    std::time_t m_created = 0;
    std::time_t m_accessed = 0;
    std::time_t m_written = 0;
    ClusterList* m_spare = nullptr;
};
