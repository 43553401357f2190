#pragma once

#include <cstdint>
#include <string>

#include "Base/ZEBGeneral/Source/SComASCII.h"

class IDbItemAccess;

// Lets an outside device read and write items of the node's database over a serial line.
// Records are ASCII lines "$TT,<body>*CCCC" CR LF checked by a CRC-16/XMODEM over "$"
// through "*"; every record that starts with "$" gets exactly one reply record.
//
//   01,AAHHLLIIKK[,value]  item by id: AA = operation (high digit: 0 write, 1 read) and
//                          hardware unit (low digit), HHLL the signed 16-bit id, II the
//                          element, KK the kind letter (b, f, l, n)
//   03,AAIIKK,name         item by name (reads)
//
// Only items whose id lies in the id range are read or written.
class SerialDbCom : public SComASCII {
public:
    static constexpr int kReplyBufferSize = 150;
    static constexpr int kMaxText = 100;

    // database: the access to use; none: the installed one, looked up for each record.
    SerialDbCom(long port, int readerBufferLength, long lineSetting1, long lineSetting2, long lineSetting3,
                long lineSetting4, bool withControlCharacters, IDbItemAccess* database = nullptr);
    ~SerialDbCom() override;

    void setIdRange(std::int32_t lowest, std::int32_t highest) {
        m_lowestId = lowest;
        m_highestId = highest;
    }

    // One received line, CR LF included.
    void handleRecord(char* record) override;
    // Lines that do not start with "$": ignored.
    virtual void handleOtherLine(const char* /*line*/) {}

    // The reply to a record (empty for a line without "$"); handleRecord writes it.
    std::string replyTo(const char* record);

    // "$00,06*CCCC\r\n" and "$00,15*CCCC\r\n".
    static std::string positiveAcknowledgement();
    static std::string negativeAcknowledgement();
    // Appends "*", the CRC of everything so far and CR LF.
    static std::string sealed(const std::string& recordUpToStar);

private:
    std::string handleItem(const std::string& line, std::size_t star, bool byName);
    bool inRange(std::int32_t id) const { return id >= m_lowestId && id <= m_highestId; }
    IDbItemAccess* database() const;

    std::int32_t m_lowestId = -1;
    std::int32_t m_highestId = -1;
    char m_replyBuffer[kReplyBufferSize] = {};
    IDbItemAccess* m_database;
};
