#include "Base/ZEBGeneral/Source/kvtnet/service/AddressTranslator.h"

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/ZEBFileFactory.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/EndPointIp4.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/GlobalAddressComparator.h"

namespace zeb::kvtnet::service {

bool AddressTranslator::Less::operator()(const AddressPtr& a, const AddressPtr& b) const {
    return GlobalAddressComparator::instance().compare(*a, *b) < 0;
}

const AddressPtr& AddressTranslator::translate(const AddressPtr& address) const {
    const auto found = m_map.find(address);
    return found != m_map.end() ? found->second : address;
}

const AddressPtr& AddressTranslator::translateBack(const AddressPtr& address) const {
    for (const auto& entry : m_map) {
        if (GlobalAddressComparator::instance().compare(*entry.second, *address) == 0) {
            return entry.first;
        }
    }
    return address;
}

void AddressTranslator::addTranslation(const AddressPtr& from, const AddressPtr& to) {
    m_map.insert_or_assign(from, to);
}

namespace {

enum class Token { Space, Dot, Colon, Hash, Digit, LineEnd, Other, End };

// Reads the file one byte at a time with one byte of look-ahead, so that a file of any size
// is parsed without holding it in memory.
class Parser {
public:
    Parser(const ByteSource& source, AddressTranslator& target) : m_source(source), m_target(target) {}

    void run() {
        m_target.clear();
        next();
        for (;;) {
            if (finished()) {
                return;
            }
            skipSpaces();
            if (finished() || m_token == Token::End) {
                return;
            }
            if (m_token == Token::LineEnd) {
                next();
            } else if (m_token == Token::Hash) {
                while (m_token != Token::LineEnd && m_token != Token::End) {
                    next();
                }
            } else {
                AddressPtr from = endPoint();
                skipSpaces();
                AddressPtr to = endPoint();
                m_target.addTranslation(from, to);
            }
        }
    }

private:
    bool finished() const { return !m_hasLookAhead && m_sourceDone; }

    int readByte() {
        if (m_hasLookAhead) {
            m_hasLookAhead = false;
            return m_lookAhead;
        }
        if (m_sourceDone) {
            return -1;
        }
        const int byte = m_source();
        if (byte < 0) {
            m_sourceDone = true;
            return -1;
        }
        return byte & 0xFF;
    }

    // Takes in the second character of a CR LF or LF CR pair.
    void consumePartner(int partner) {
        const int byte = readByte();
        if (byte >= 0 && byte != partner) {
            m_lookAhead = byte;
            m_hasLookAhead = true;
        }
    }

    void next() {
        const int byte = readByte();
        ++m_column;
        if (byte < 0) {
            if (m_column > 1 && !m_endCounted) {
                ++m_line;
                m_endCounted = true;
            }
            m_token = Token::End;
            return;
        }
        m_char = static_cast<char>(byte);
        if (m_char == '\n' || m_char == '\r') {
            consumePartner(m_char == '\n' ? '\r' : '\n');
            ++m_line;
            m_column = 0;
            m_token = Token::LineEnd;
            return;
        }
        switch (m_char) {
        case '.':
            m_token = Token::Dot;
            break;
        case ':':
            m_token = Token::Colon;
            break;
        case ' ':
            m_token = Token::Space;
            break;
        case '#':
            m_token = Token::Hash;
            break;
        default:
            m_token = (m_char >= '0' && m_char <= '9') ? Token::Digit : Token::Other;
        }
    }

    void skipSpaces() {
        while (m_token == Token::Space) {
            next();
        }
    }

    [[noreturn]] void fail(const std::string& message) const {
        ZEB_THROW(zeb::exception::FileParseException, 0, message, "Unknown", m_line == 0 ? 1 : m_line,
                  m_column);
    }

    void expect(Token token, char symbol) {
        if (m_token != token) {
            fail(std::string("Expected symbol '") + symbol + "'");
        }
        next();
    }

    std::uint32_t number(std::uint32_t bound) {
        if (m_token != Token::Digit) {
            fail("Expected numeric literal");
        }
        std::uint64_t value = 0;
        while (m_token == Token::Digit) {
            value = value * 10 + static_cast<std::uint64_t>(m_char - '0');
            if (value > 0xFFFFFFFFull) {
                value = 0xFFFFFFFFull; // stays above every bound however many digits follow
            }
            next();
        }
        if (value > bound) {
            fail("Expected number in interval [0, " + std::to_string(bound) + "]");
        }
        return static_cast<std::uint32_t>(value);
    }

    AddressPtr endPoint() {
        const std::uint32_t a = number(255);
        expect(Token::Dot, '.');
        const std::uint32_t b = number(255);
        expect(Token::Dot, '.');
        const std::uint32_t c = number(255);
        expect(Token::Dot, '.');
        const std::uint32_t d = number(255);
        skipSpaces();
        expect(Token::Colon, ':');
        skipSpaces();
        const std::uint32_t port = number(65535);
        return AddressPtr(new EndPointIp4(a, b, c, d, static_cast<std::uint16_t>(port)));
    }

    const ByteSource& m_source;
    AddressTranslator& m_target;
    int m_lookAhead = 0;
    bool m_hasLookAhead = false;
    bool m_sourceDone = false;
    char m_char = 0;
    Token m_token = Token::End;
    long m_line = 0;
    long m_column = 0;
    bool m_endCounted = false;
};

// Closes the file however parsing ends.
struct CloseOnExit {
    ZEBFile& file;
    ~CloseOnExit() { file.close(); }
};

} // namespace

void parseAddressTranslations(const ByteSource& source, AddressTranslator& target) {
    Parser(source, target).run();
}

void parseAddressTranslations(const std::string& text, AddressTranslator& target) {
    std::size_t at = 0;
    const ByteSource source = [&text, &at]() -> int {
        return at < text.size() ? static_cast<unsigned char>(text[at++]) : -1;
    };
    parseAddressTranslations(source, target);
}

std::shared_ptr<AddressTranslator> buildAddressTranslator(const std::string& fileName) {
    ZEBFileFactory factory;
    std::shared_ptr<ZEBFile> file =
        factory.createFile(ZEBFileInfo(FT_DISK, DP_MAIN, ZEBString(fileName.c_str()), FF_ST, false));
    if (!file || !file->open(FM_READ_BINARY)) {
        return std::make_shared<AddressTranslator>();
    }
    // Mappings read before a syntax error are dropped with the working copy.
    AddressTranslator parsed;
    {
        CloseOnExit closer{*file};
        const ByteSource source = [&file]() -> int {
            unsigned char byte = 0;
            return file->readBlock(&byte, 1, 1) == 1 ? byte : -1;
        };
        parseAddressTranslations(source, parsed);
    }
    return std::make_shared<AddressTranslator>(parsed);
}

} // namespace zeb::kvtnet::service
