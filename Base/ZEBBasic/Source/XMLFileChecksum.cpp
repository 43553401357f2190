#include "Base/ZEBBasic/Source/XMLFileChecksum.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kPieceBuffer = 200; // at most 199 characters per piece

struct Piece {
    long offset;
    std::string text;
};

bool readPieces(std::FILE* file, std::vector<Piece>& pieces) {
    char buffer[kPieceBuffer];
    long offset = 0;
    while (std::fgets(buffer, kPieceBuffer, file) != nullptr) {
        // Pieces end at the first zero byte, as a C line reader leaves them.
        std::string text(buffer);
        pieces.push_back(Piece{offset, text});
        offset = std::ftell(file);
    }
    return true;
}

bool readFilePieces(const char* path, std::vector<Piece>& pieces) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    readPieces(file, pieces);
    std::fclose(file);
    return true;
}

// Writes the collected text from offset on and cuts the file after it, so that a shorter
// rewrite leaves no stale bytes behind.
bool writeBack(std::FILE* file, long offset, const std::string& text) {
    if (std::fseek(file, offset, SEEK_SET) != 0) {
        return false;
    }
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
        return false;
    }
    std::fflush(file);
    return ftruncate(fileno(file), offset + static_cast<long>(text.size())) == 0;
}

// Hands the pieces of the file in order to edit until it changes one, then writes that piece
// and all after it back in place. -1: the file cannot be opened or written; -2: no piece was
// changed; 0: done.
template <class Edit> long rewriteFirst(const char* path, Edit edit) {
    std::FILE* file = std::fopen(path, "r+b");
    if (file == nullptr) {
        return -1;
    }
    std::vector<Piece> pieces;
    readPieces(file, pieces);
    long result = -2;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!edit(pieces[i].text)) {
            continue;
        }
        std::string collected;
        for (std::size_t j = i; j < pieces.size(); ++j) {
            collected += pieces[j].text;
        }
        result = writeBack(file, pieces[i].offset, collected) ? 0 : -1;
        break;
    }
    std::fclose(file);
    return result;
}

// Finds the value between the start tag and the end tag of one piece.
bool findValue(const std::string& text, const std::string& startTag, const std::string& endTag,
               std::size_t& valueAt, std::size_t& length) {
    const auto start = text.find(startTag);
    if (start == std::string::npos) {
        return false;
    }
    valueAt = start + startTag.size();
    const auto end = text.find(endTag, valueAt);
    if (end == std::string::npos) {
        return false;
    }
    length = end - valueAt;
    return true;
}

} // namespace

XMLFileChecksum::XMLFileChecksum(const std::string& tag, bool decimal, bool zeroFill)
    : m_tag(tag), m_start("<" + tag + ">"), m_end("</" + tag + ">"), m_placeholder("<" + tag + "/>"),
      m_decimal(decimal), m_zeroFill(zeroFill) {}

long XMLFileChecksum::prepare(const char* path) {
    return rewriteFirst(path, [this](std::string& text) {
        const auto at = text.find(m_placeholder);
        if (at == std::string::npos) {
            return false;
        }
        // Only a line end that really follows the placeholder goes with it.
        std::size_t cut = m_placeholder.size();
        if (text.compare(at + cut, 2, "\r\n") == 0) {
            cut += 2;
        } else if (text.compare(at + cut, 1, "\n") == 0) {
            cut += 1;
        }
        text.erase(at, cut);
        text += m_start + m_end + "\r\n";
        return true;
    });
}

long XMLFileChecksum::compute(const char* path, unsigned long& crc) {
    m_crc.reset();
    std::vector<Piece> pieces;
    if (!readFilePieces(path, pieces)) {
        return -1;
    }
    for (auto& piece : pieces) {
        std::string& text = piece.text;
        std::size_t valueAt = 0;
        std::size_t length = 0;
        if (findValue(text, m_start, m_end, valueAt, length)) {
            text.erase(valueAt, length);
            if (m_zeroFill) {
                text.insert(valueAt, "0");
            }
        }
        m_crc.update(text.data(), text.size());
    }
    crc = m_crc.result();
    m_crc.reset();
    return 0;
}

long XMLFileChecksum::readStored(const char* path, std::string& value) {
    const std::size_t maximum = m_decimal ? 10 : 8;
    value.clear();
    std::vector<Piece> pieces;
    if (!readFilePieces(path, pieces)) {
        return -1;
    }
    for (const auto& piece : pieces) {
        const std::string& text = piece.text;
        if (text.find(m_placeholder) != std::string::npos) {
            return -2;
        }
        std::size_t valueAt = 0;
        std::size_t length = 0;
        if (!findValue(text, m_start, m_end, valueAt, length)) {
            continue;
        }
        if (length < 1 || length > maximum) {
            return -2;
        }
        value = text.substr(valueAt, length);
        return 0;
    }
    return -3;
}

long XMLFileChecksum::write(const char* path) {
    prepare(path);
    unsigned long crc = 0;
    compute(path, crc);
    char formatted[16];
    std::snprintf(formatted, sizeof formatted, m_decimal ? "%010lu" : "%08lX", crc);
    return rewriteFirst(path, [&](std::string& text) {
        std::size_t valueAt = 0;
        std::size_t length = 0;
        if (!findValue(text, m_start, m_end, valueAt, length)) {
            return false;
        }
        text.replace(valueAt, length, formatted);
        return true;
    });
}

long XMLFileChecksum::verify(const char* path) {
    unsigned long computed = 0;
    long result = compute(path, computed);
    if (result != 0) {
        return result;
    }
    std::string stored;
    result = readStored(path, stored);
    if (result != 0) {
        return result;
    }
    char* end = nullptr;
    const unsigned long value = std::strtoul(stored.c_str(), &end, m_decimal ? 10 : 16);
    if (end == stored.c_str() || *end != '\0') {
        return -3;
    }
    return value == computed ? 0 : -4;
}
