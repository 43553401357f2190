#pragma once

class IAsynchIO;

// A serial port of the node. Real ports of the machine and ports that forward to an
// attached byte stream both answer this interface; users do not know which they hold.
class IDDSCom {
public:
    virtual ~IDDSCom() = default;

    // Attaches the byte stream a forwarding port works over; a real port ignores it.
    virtual void attach(IAsynchIO* stream) = 0;
    // The two modem control lines (DTR and RTS on a real port); 0 or more on success.
    virtual int setControlLine1(bool on) = 0;
    virtual int setControlLine2(bool on) = 0;
    // The four modem status lines (CTS, DSR, DCD and RI on a real port).
    virtual bool statusLine1() = 0;
    virtual bool statusLine2() = 0;
    virtual bool statusLine3() = 0;
    virtual bool statusLine4() = 0;
    // Parity kind: 0 none, 1 odd, 2 even, 3 mark, 4 space. Stop-bit kind 2: two stop bits,
    // anything else one.
    virtual int setLineParameters(long baudRate, int parity, int stopBits, int dataBits, int unused) = 0;
    virtual void reserved() {}
    // Bytes written; 0 when nothing could be written within the time-out; -1 on error or
    // when the port is not available.
    virtual int write(const unsigned char* bytes, int count, int timeoutMs) = 0;
    // Bytes written; 0 on error.
    virtual int writeNoWait(const unsigned char* bytes, int count) = 0;
    // The next received byte (0..255), waiting for it; -1 once the port has been closed.
    virtual int readByte() = 0;
    // Bytes read without waiting; -1 on error or when the port is not available.
    virtual int read(unsigned char* buffer, int count, int timeoutMs) = 0;
    virtual void readAndDiscard(unsigned char* buffer, int count) = 0;
    // Ends the use of the port: a reader waiting in readByte returns -1.
    virtual void close() {}
};
