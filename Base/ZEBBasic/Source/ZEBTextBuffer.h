#pragma once

#include <vector>

class ZEBText;

// Fixed-size staging buffer between a file object and its callers: many small writes
// become few writes to the file, reads are served from one large read.
class ZEBTextBuffer {
public:
    ZEBTextBuffer(ZEBText* file, long capacity);
    ~ZEBTextBuffer() = default;
    ZEBTextBuffer(const ZEBTextBuffer&) = delete;
    ZEBTextBuffer& operator=(const ZEBTextBuffer&) = delete;

    void setFile(ZEBText* file) { m_file = file; }
    void beginWrite();
    void beginRead();
    void end();
    long end(long& error);
    long write(const void* data, long length);
    long read(void* data, long length);
    void flush();
    void flush(long& error);

    bool reading() const { return m_reading; }
    bool writing() const { return m_writing; }
    long count() const { return m_count; }
    long capacity() const { return m_capacity; }

private:
    long fill();

    std::vector<char> m_block;
    long m_capacity;
    long m_count = 0;
    char* m_cursor;
    char* m_start;
    ZEBText* m_file;
    bool m_reading = false;
    bool m_writing = false;
};
