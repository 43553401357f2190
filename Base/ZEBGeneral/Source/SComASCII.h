#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "Base/ZEBGeneral/Source/Task.h"

// Base of the tasks that read a line-oriented ASCII protocol from a serial port: collects
// the port's bytes, cuts them into records that end in a terminator character and hands
// each record, terminator included, to the deriving class. The reading thread ("SComASCII")
// is created with the object and runs once the node starts all processes.
class SComASCII : public Task {
public:
    static constexpr int kDefaultBufferSize = 100;
    static constexpr int kPortBufferSize = 2000;
    static constexpr int kPriority = 28;
    static constexpr int kStackSize = 16384;
    static constexpr int kIdleSleepMs = 50;

    // bufferSize of 0 or less gives 100. With control characters, SOH..ACK, DLE, NAK, SYN
    // and ETB end a record as well as the terminator. The six line settings go unchanged
    // to the serial-port facade.
    SComASCII(long portNumber, int bufferSize, long lineSetting1, long lineSetting2, long lineSetting3,
              long lineSetting4, char terminator, bool withControlCharacters, long lineSetting5 = 0,
              long lineSetting6 = 0);
    // A deriving class stops the loop (stop()) in its own destructor, before its part of
    // the object is gone.
    ~SComASCII() override;
    SComASCII(const SComASCII&) = delete;
    SComASCII& operator=(const SComASCII&) = delete;

    // The reading loop: one record after the other to handleRecord, until stop().
    void run() override;
    virtual void handleRecord(char* record) = 0;

    // Waits for the next record and copies it, zero-terminated, into record (bufferSize
    // bytes). A buffer that fills up without a terminator is handed out as it is (with an
    // assertion) so that reading can go on. False when the task is being stopped.
    bool readRecord(char* record);

    // Writes the bytes on the task's port without waiting; bytes written.
    int write(const unsigned char* data, int length);

    // Hexadecimal texts: upper-case digits when writing; reading takes 0-9, A-F and a-f,
    // any other character counting as 0.
    static char* toHex16(unsigned value, char* out);
    static char* toHex8(unsigned value, char* out);
    static unsigned fromHex8(const char* text);
    static unsigned fromHex16(const char* text);
    static std::uint32_t fromHex32(const char* text);

    const char* terminators() const { return m_terminators; }
    int bufferSize() const { return m_bufferSize; }
    long portNumber() const { return m_portNumber; }
    // The text received and not yet handed out (read under recordMutex()).
    const char* receiveBuffer() const { return m_buffer; }
    std::mutex& recordMutex() { return m_recordMutex; }

    // Ends the reading loop and waits (up to ms) for the thread to leave it; false when it
    // did not (a thread never let through the start gate never does).
    bool stop(int ms = 3000);

private:
    std::mutex m_recordMutex;
    int m_bufferSize;
    char m_terminators[12];
    bool m_withControlCharacters;
    char m_terminator;
    char* m_buffer;
    long m_portNumber;

    std::atomic<bool> m_stopping{false};
    std::condition_variable m_wakeCv;
    bool m_finished = false;
};
