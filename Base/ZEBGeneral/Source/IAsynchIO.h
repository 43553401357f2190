#pragma once

// An asynchronous byte stream, as a module driver offers a serial line that travels over
// another bus. A forwarding serial port (DDSComGeneral) works over one.
class IAsynchIO {
public:
    virtual ~IAsynchIO() = default;
    // Time-out 0: as readAvailable; -1: as readBlocking; otherwise waits up to the time-out.
    virtual int read(unsigned char* buffer, int count, int timeoutMs) = 0;
    // Takes count bytes, waiting for each.
    virtual int readBlocking(unsigned char* buffer, int count) = 0;
    // Takes what is there, up to count bytes, without waiting.
    virtual int readAvailable(unsigned char* buffer, int count) = 0;
    virtual int write(const unsigned char* data, int length) = 0;
    virtual int writeTimed(const unsigned char* data, int length, int timeoutMs) = 0;
};
