#pragma once

#include "Base/Hw/Posix/IDDSCom.h"

class IAsynchIO;

// A serial port that forwards its transfers to an attached byte stream. Modem lines and
// line settings mean nothing here: they are ignored or answer false.
class DDSComGeneral : public IDDSCom {
public:
    DDSComGeneral() = default;

    void attach(IAsynchIO* stream) override { m_stream = stream; }
    int setControlLine1(bool) override { return 0; }
    int setControlLine2(bool) override { return 0; }
    bool statusLine1() override { return false; }
    bool statusLine2() override { return false; }
    bool statusLine3() override { return false; }
    bool statusLine4() override { return false; }
    int setLineParameters(long, int, int, int, int) override { return 0; }
    int write(const unsigned char* bytes, int count, int timeoutMs) override;
    int writeNoWait(const unsigned char* bytes, int count) override;
    int readByte() override;
    int read(unsigned char* buffer, int count, int timeoutMs) override;
    void readAndDiscard(unsigned char* buffer, int count) override;

    IAsynchIO* stream() const { return m_stream; }

private:
    IAsynchIO* m_stream = nullptr;
};
