#include "Base/Base/Source/SerialDbCom.h"

#include <cstdlib>
#include <cstring>

#include "Base/Base/Source/DbItemAccess.h"
#include "Base/ZEBBasic/Source/Crc16.h"

namespace {
constexpr std::size_t kTailLength = 7; // "*", four CRC digits, CR, LF

std::string hex(unsigned value, int digits) {
    char out[8] = {};
    if (digits == 2) {
        SComASCII::toHex8(value, out);
    } else {
        SComASCII::toHex16(value, out);
    }
    return std::string(out, static_cast<std::size_t>(digits));
}

std::string hex32(std::uint32_t value) {
    return hex(value >> 16, 4) + hex(value & 0xFFFF, 4);
}
} // namespace

SerialDbCom::SerialDbCom(long port, int readerBufferLength, long lineSetting1, long lineSetting2,
                         long lineSetting3, long lineSetting4, bool withControlCharacters,
                         IDbItemAccess* database)
    : SComASCII(port, readerBufferLength, lineSetting1, lineSetting2, lineSetting3, lineSetting4, '\n',
                withControlCharacters),
      m_database(database) {}

SerialDbCom::~SerialDbCom() {
    // The reading thread calls into this part of the object: end it first.
    stop();
}

IDbItemAccess* SerialDbCom::database() const {
    return m_database != nullptr ? m_database : installedDbItemAccess();
}

std::string SerialDbCom::sealed(const std::string& recordUpToStar) {
    std::string out = recordUpToStar + "*";
    out += hex(crc16(out.data(), static_cast<int>(out.size())), 4);
    out += "\r\n";
    return out;
}

std::string SerialDbCom::positiveAcknowledgement() {
    return sealed("$00,06");
}

std::string SerialDbCom::negativeAcknowledgement() {
    return sealed("$00,15");
}

void SerialDbCom::handleRecord(char* record) {
    const std::string reply = replyTo(record);
    if (!reply.empty()) {
        write(reinterpret_cast<const unsigned char*>(reply.data()), static_cast<int>(reply.size()));
    }
}

std::string SerialDbCom::replyTo(const char* record) {
    const char* text = record != nullptr ? record : "";
    const std::size_t length = std::strlen(text);
    // The copy never passes the buffer; a record that does not fit is refused below.
    const std::size_t kept = length < kReplyBufferSize ? length : kReplyBufferSize - 1;
    std::memcpy(m_replyBuffer, text, kept);
    m_replyBuffer[kept] = '\0';

    if (text[0] != '$') {
        handleOtherLine(m_replyBuffer);
        return std::string();
    }
    if (length >= kReplyBufferSize) {
        return negativeAcknowledgement();
    }
    const std::string line(m_replyBuffer, kept);
    if (length <= 8 || line[length - kTailLength] != '*') {
        return negativeAcknowledgement();
    }
    const std::size_t star = length - kTailLength;
    const unsigned expected = SComASCII::fromHex16(line.c_str() + star + 1);
    if (crc16(line.data(), static_cast<int>(star + 1)) != expected) {
        return negativeAcknowledgement();
    }
    if (star < 4 || line[3] != ',') {
        return negativeAcknowledgement();
    }
    const unsigned type = SComASCII::fromHex8(line.c_str() + 1);
    if (type == 0x01) {
        return handleItem(line, star, false);
    }
    if (type == 0x03) {
        return handleItem(line, star, true);
    }
    return negativeAcknowledgement();
}

std::string SerialDbCom::handleItem(const std::string& line, std::size_t star, bool byName) {
    // Field positions behind "$TT,".
    const std::size_t idAt = 6;
    const std::size_t elementAt = byName ? 6 : 10;
    const std::size_t kindAt = byName ? 8 : 12;
    const std::size_t fieldsEnd = kindAt + 2;
    if (star < fieldsEnd) {
        return negativeAcknowledgement();
    }
    const unsigned access = SComASCII::fromHex8(line.c_str() + 4);
    const unsigned operation = access >> 4;
    const auto unit = static_cast<std::int32_t>(access & 0x0F);
    const auto element = static_cast<std::int32_t>(SComASCII::fromHex8(line.c_str() + elementAt));
    const auto kind = static_cast<char>(SComASCII::fromHex8(line.c_str() + kindAt));

    IDbItemAccess* db = database();
    std::string readFailure = line.substr(0, star);
    {
        const unsigned type = SComASCII::fromHex8(line.c_str() + 1) + 1;
        const std::string typeText = hex(type, 2);
        readFailure[1] = typeText[0];
        readFailure[2] = typeText[1];
    }
    readFailure = sealed(readFailure);

    std::int32_t id = 0;
    if (byName) {
        if (fieldsEnd >= star || line[fieldsEnd] != ',') {
            return negativeAcknowledgement();
        }
        std::size_t nameEnd = line.find_first_of("*,", fieldsEnd + 1);
        if (nameEnd == std::string::npos || nameEnd > star) {
            nameEnd = star;
        }
        const std::string name = line.substr(fieldsEnd + 1, nameEnd - fieldsEnd - 1);
        if (db == nullptr || !db->findItemId(name.c_str(), id)) {
            return readFailure;
        }
        if (operation == 0) {
            // A write by name has no place for its value: the value would be read from the
            // name itself.
            return negativeAcknowledgement();
        }
    } else {
        id = static_cast<std::int16_t>(SComASCII::fromHex16(line.c_str() + idAt));
    }

    if (operation != 0 && operation != 1) {
        return negativeAcknowledgement();
    }
    if (kind != 'b' && kind != 'f' && kind != 'l' && kind != 'n') {
        return negativeAcknowledgement();
    }
    if (!inRange(id) || db == nullptr) {
        return negativeAcknowledgement();
    }
    const DataBaseIdent ident(id, unit, element);

    if (operation == 0) {
        if (fieldsEnd + 1 > star || line[fieldsEnd] != ',') {
            return negativeAcknowledgement();
        }
        const std::string value = line.substr(fieldsEnd + 1, star - fieldsEnd - 1);
        bool written = false;
        switch (kind) {
        case 'b':
            written = db->setBool(ident, std::strtol(value.c_str(), nullptr, 10) > 0);
            break;
        case 'f':
            written = db->setFloat(ident, std::strtod(value.c_str(), nullptr));
            break;
        case 'l':
            // Fewer digits would be read as if zeros followed them: a different value.
            if (value.size() < 8) {
                return negativeAcknowledgement();
            }
            written = db->setLong(ident, static_cast<std::int32_t>(SComASCII::fromHex32(value.c_str())));
            break;
        default: {
            if (value.size() < 2) {
                return negativeAcknowledgement();
            }
            const unsigned count = SComASCII::fromHex8(value.c_str());
            if (count > static_cast<unsigned>(kMaxText) || count > value.size() - 2) {
                return negativeAcknowledgement();
            }
            written = db->setString(ident, ZEBString(value.substr(2, count).c_str()));
            break;
        }
        }
        // The sender must learn that its value did not arrive.
        return written ? positiveAcknowledgement() : negativeAcknowledgement();
    }

    std::string result;
    switch (kind) {
    case 'b': {
        bool v = false;
        if (!db->getBool(ident, v)) {
            return readFailure;
        }
        result = v ? "1" : "0";
        break;
    }
    case 'f': {
        double v = 0.0;
        if (!db->getFloat(ident, v)) {
            return readFailure;
        }
        result = ZEBString::formatExponent(v, 6).text();
        break;
    }
    case 'l': {
        std::int32_t v = 0;
        if (!db->getLong(ident, v)) {
            return readFailure;
        }
        result = hex32(static_cast<std::uint32_t>(v));
        break;
    }
    default: {
        ZEBString v;
        if (!db->getString(ident, v)) {
            return readFailure;
        }
        std::string text = v.text();
        if (text.size() > static_cast<std::size_t>(kMaxText)) {
            text.resize(static_cast<std::size_t>(kMaxText));
        }
        result = hex(static_cast<unsigned>(text.size()), 2) + text;
        break;
    }
    }
    return sealed(line.substr(0, star) + "," + result);
}
