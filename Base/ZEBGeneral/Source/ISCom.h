#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "Base/ZEBBasic/Include/ZEBRingBuffer.h"
#include "Base/ZEBGeneral/Source/Task.h"

class IDDSCom;

// The receive side of one open serial port: a task ("SCom<port>") reads the device byte by
// byte into a ring buffer, from which readers take what is there without waiting. The
// thread is created with the port and runs once the node starts all processes.
class SCom : public Task {
public:
    static constexpr int kPriority = 28;
    static constexpr int kStackSize = 16384;

    // device: the port's serial device, not owned. Without a device no thread is made.
    SCom(long port, int capacity, long baudRate, IDDSCom* device);
    ~SCom() override;
    SCom(const SCom&) = delete;
    SCom& operator=(const SCom&) = delete;

    // The receive loop: reads the device until it reports that it was closed.
    void run() override;
    // Keeps one received byte; a byte that finds the buffer full is dropped.
    void store(unsigned char byte);
    // Copies up to size - 1 buffered bytes into buffer, zero-terminated; returns the count.
    // A size of 0 or less gives 0 and leaves the buffer alone.
    int read(char* buffer, int size);

    // Raises the signal once count bytes are buffered (0: none pending).
    void setNotifyThreshold(int count);
    // Waits for the signal; false when ms passed without it.
    bool waitSignal(int ms);

    int count() const;
    int capacity() const { return m_capacity; }
    long port() const { return m_port; }
    IDDSCom* device() const { return m_device; }

    // Closes the device and waits (up to ms) for the receive loop to end; false when the
    // loop is still running or never started.
    bool stop(int ms = 2000);
    bool hasStarted() const;

private:
    long m_port;
    int m_capacity;
    IDDSCom* m_device;
    ZEBRingBuffer<unsigned char> m_ring;
    mutable std::mutex m_mutex; // guards m_count, m_notifyThreshold and the ring pointers
    int m_count = 0;
    int m_notifyThreshold = 0;
    std::condition_variable m_signalCv;
    bool m_signal = false;
    bool m_running = false;
    bool m_finished = false;
};

// The node's serial ports by port number (1-based), opened once and never closed.
class ISCom {
public:
    static constexpr int kTableCapacity = 32;

    // Opens the port and starts its receive thread. Ports 1 to 17 are ports of the machine,
    // created with the settings; higher numbers take the forwarding port created before.
    // A last setting of 0 takes the node's default (setDefaultLastSetting). A port that is
    // already open raises an assertion with its number and keeps the first opening.
    static bool open(long port, int bufferSize, long baudRate, long parity = 0, long stopBits = 0,
                     long dataBits = 8, long flag = 0, long setting5 = 0, long setting6 = 0);
    // Line parameters (baud rate, parity kind, stop-bit kind, data bits, unused).
    static void configure(long port, long baudRate, long parity, long stopBits, long dataBits, long unused);
    // The two modem control lines.
    static void setControl(long port, bool line1, bool line2);
    // Buffered bytes, zero-terminated, without waiting; 0 for an unknown port (assertion).
    static int read(long port, char* buffer, int size);
    // Writes the bytes on the port's device without waiting; 0 for an unknown port
    // (assertion).
    static int write(long port, const unsigned char* data, int length);

    static SCom* find(long port);
    static void setDefaultLastSetting(long value);

    // Test support: stops every receive thread and forgets all ports.
    static void resetForTest();
};
