#pragma once

#include <map>

class IDDSCom;
class DDSCom;
class DDSComGeneral;

// Creates and keeps the node's serial ports by port number: 0..16 are ports of the
// machine, numbers above 16 forwarding ports. Ports live until the program ends.
class DDScomFactory {
public:
    static constexpr long kLastRealPort = 16;
    static constexpr int kGeneralCapacity = 32;

    static DDScomFactory& instance();

    // Throws the index-within-bounds failure for a number outside 0..16 and the
    // true-assertion failure for a number that already has a port.
    IDDSCom* createPort(long port, long baudRate, int parity, int stopBits, int dataBits, int flag = 0,
                        const char* mailboxName = nullptr, int value = 0);
    // Throws the greater-than failure for a number of 16 or less and the true-assertion
    // failure for a number that already has a port.
    IDDSCom* createGeneralPort(long port);
    // Throws the not-null failure naming "port" when the number has no port.
    IDDSCom* port(long port);

    // Test support: forgets (and deletes) every port.
    void resetForTest();

private:
    DDScomFactory() = default;
    std::map<long, DDSCom*> m_real;
    std::map<long, DDSComGeneral*> m_general;
};
