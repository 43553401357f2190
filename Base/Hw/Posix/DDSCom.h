#pragma once

#include <atomic>
#include <string>
#include <termios.h>

#include "Base/Hw/Posix/IDDSCom.h"

// A serial port of the machine driven through termios: a real tty or a pseudo-terminal.
//
// Ports are numbered from 0 (COM1 is index 0). Index n opens /dev/ttyS<n> unless the
// environment variable ZEB_COM<n+1> or setSerialDevicePath names another device, so that
// tests and simulated nodes can hand in a pseudo-terminal.
class DDSCom : public IDDSCom {
public:
    // flag, mailboxName and value are settings of other platforms' port drivers; a
    // termios port needs none of them.
    DDSCom(int portIndex, long baudRate, int parity, int stopBits, int dataBits, int flag = 0,
           const char* mailboxName = nullptr, int value = 0);
    ~DDSCom() override;
    DDSCom(const DDSCom&) = delete;
    DDSCom& operator=(const DDSCom&) = delete;

    void attach(IAsynchIO* stream) override;
    int setControlLine1(bool on) override;
    int setControlLine2(bool on) override;
    bool statusLine1() override;
    bool statusLine2() override;
    bool statusLine3() override;
    bool statusLine4() override;
    int setLineParameters(long baudRate, int parity, int stopBits, int dataBits, int unused) override;
    int write(const unsigned char* bytes, int count, int timeoutMs) override;
    int writeNoWait(const unsigned char* bytes, int count) override;
    int readByte() override;
    int read(unsigned char* buffer, int count, int timeoutMs) override;
    void readAndDiscard(unsigned char* buffer, int count) override;
    void close() override;

    bool isAvailable() const { return m_fd >= 0; }
    int portIndex() const { return m_portIndex; }
    const std::string& devicePath() const { return m_path; }
    // The file descriptor, for checks of the applied settings; -1 when not open.
    int fileDescriptor() const { return m_fd; }
    // The settings last handed to the terminal. A pseudo-terminal keeps the rate, the stop
    // bits and the parity kind but always reports 8 data bits without parity.
    const termios& requestedSettings() const { return m_requested; }

private:
    int setModemLine(int bit, bool on);
    bool modemStatus(int bit);

    int m_portIndex;
    std::string m_path;
    int m_fd = -1;
    std::atomic<bool> m_closing{false};
    termios m_requested{};
};

// The device that port index `portIndex` opens (see DDSCom).
std::string serialDevicePath(int portIndex);
// Overrides the device of one port index; an empty path removes the override.
void setSerialDevicePath(int portIndex, const std::string& path);
