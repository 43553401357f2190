#include "Base/ZEBGeneral/Source/SComASCII.h"

#include <chrono>
#include <cstring>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBGeneral/Source/Exception/GlobalSafetyActuationConfigurationProvider.h"
#include "Base/ZEBGeneral/Source/ISCom.h"
#include "Base/ZEBGeneral/Source/OsShell.h"

namespace {
const char kControlTerminators[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x10, 0x15, 0x16, 0x17};

unsigned hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<unsigned>(c - 'A' + 10);
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<unsigned>(c - 'a' + 10);
    }
    return 0;
}

std::uint32_t fromHex(const char* text, int digits) {
    std::uint32_t value = 0;
    for (int i = 0; i < digits; ++i) {
        // A short text counts its missing digits as 0 instead of reading past its end.
        const char c = (text != nullptr && text[i] != '\0') ? text[i] : '0';
        value = (value << 4) | hexDigit(c);
        if (text == nullptr || text[i] == '\0') {
            text = nullptr;
        }
    }
    return value;
}

char* toHex(std::uint32_t value, int digits, char* out) {
    static const char kDigits[] = "0123456789ABCDEF";
    for (int i = digits - 1; i >= 0; --i) {
        out[digits - 1 - i] = kDigits[(value >> (4 * i)) & 0xF];
    }
    return out + digits;
}
} // namespace

SComASCII::SComASCII(long portNumber, int bufferSize, long lineSetting1, long lineSetting2, long lineSetting3,
                     long lineSetting4, char terminator, bool withControlCharacters, long lineSetting5,
                     long lineSetting6)
    : Task(nullptr, zeb::exception::GlobalSafetyActuationConfigurationProvider::instance().getConfiguration(),
           &zeb::hw::OsShell::instance()),
      m_bufferSize(bufferSize > 0 ? bufferSize : kDefaultBufferSize), m_terminators{},
      m_withControlCharacters(withControlCharacters), m_terminator(terminator),
      m_buffer(new char[static_cast<size_t>(m_bufferSize)]()), m_portNumber(portNumber) {
    int n = 0;
    if (withControlCharacters) {
        for (char c : kControlTerminators) {
            m_terminators[n++] = c;
        }
    }
    m_terminators[n++] = terminator;
    m_terminators[n] = '\0';
    ISCom::open(portNumber, kPortBufferSize, lineSetting1, lineSetting2, lineSetting3, lineSetting4,
                lineSetting5, lineSetting6);
    registerTask(static_cast<std::uint32_t>(
        osShell()->createProcess("SComASCII", &Task::taskEntry, kPriority, kStackSize, this)));
}

SComASCII::~SComASCII() {
    stop();
    delete[] m_buffer;
}

bool SComASCII::stop(int ms) {
    std::unique_lock<std::mutex> lock(m_recordMutex);
    m_stopping.store(true);
    m_wakeCv.notify_all();
    return m_wakeCv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_finished; });
}

void SComASCII::run() {
    bool stopping = false;
    {
        std::lock_guard<std::mutex> lock(m_recordMutex);
        stopping = m_stopping.load();
    }
    if (!stopping) {
        char* record = new char[static_cast<size_t>(m_bufferSize)]();
        while (readRecord(record)) {
            handleRecord(record);
        }
        delete[] record;
    }
    // The owner may free the object as soon as it sees the flag: touch nothing after it.
    std::lock_guard<std::mutex> lock(m_recordMutex);
    m_finished = true;
    m_wakeCv.notify_all();
}

bool SComASCII::readRecord(char* record) {
    std::unique_lock<std::mutex> lock(m_recordMutex);
    char* end = nullptr;
    for (;;) {
        end = std::strpbrk(m_buffer, m_terminators);
        if (end != nullptr) {
            break;
        }
        const int length = static_cast<int>(std::strlen(m_buffer));
        const int room = m_bufferSize - 1 - length;
        if (room <= 0) {
            // No terminator fits any more: hand the text out rather than stall for ever.
            ZEB_ASSERT_FAILED();
            std::memset(record, 0, static_cast<size_t>(m_bufferSize));
            std::memcpy(record, m_buffer, static_cast<size_t>(length));
            std::memset(m_buffer, 0, static_cast<size_t>(m_bufferSize));
            return true;
        }
        // The facade writes at most size - 1 bytes and the terminating zero behind them.
        const int got = ISCom::read(m_portNumber, m_buffer + length, room + 1);
        if (got > 0) {
            continue;
        }
        if (m_wakeCv.wait_for(lock, std::chrono::milliseconds(kIdleSleepMs),
                              [this] { return m_stopping.load(); })) {
            return false;
        }
    }
    if (m_stopping.load()) {
        return false;
    }
    const size_t taken = static_cast<size_t>(end - m_buffer) + 1;
    std::memset(record, 0, static_cast<size_t>(m_bufferSize));
    std::memcpy(record, m_buffer, taken);
    const size_t remaining = std::strlen(m_buffer + taken);
    std::memmove(m_buffer, m_buffer + taken, remaining);
    std::memset(m_buffer + remaining, 0, static_cast<size_t>(m_bufferSize) - remaining);
    return true;
}

int SComASCII::write(const unsigned char* data, int length) {
    return ISCom::write(m_portNumber, data, length);
}

char* SComASCII::toHex16(unsigned value, char* out) {
    return toHex(value & 0xFFFF, 4, out);
}
char* SComASCII::toHex8(unsigned value, char* out) {
    return toHex(value & 0xFF, 2, out);
}
unsigned SComASCII::fromHex8(const char* text) {
    return fromHex(text, 2);
}
unsigned SComASCII::fromHex16(const char* text) {
    return fromHex(text, 4);
}
std::uint32_t SComASCII::fromHex32(const char* text) {
    return fromHex(text, 8);
}
