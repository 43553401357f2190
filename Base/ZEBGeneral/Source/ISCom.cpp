#include "Base/ZEBGeneral/Source/ISCom.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "Base/Hw/Posix/IDDSCom.h"
#include "Base/ZEBBasic/Include/ZEBMap.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/ConsolePrint.h"
#include "Base/ZEBGeneral/Source/DDScomFactory.h"
#include "Base/ZEBGeneral/Source/Exception/GlobalSafetyActuationConfigurationProvider.h"
#include "Base/ZEBGeneral/Source/OsShell.h"

SCom::SCom(long port, int capacity, long baudRate, IDDSCom* device)
    : Task(nullptr, zeb::exception::GlobalSafetyActuationConfigurationProvider::instance().getConfiguration(),
           &zeb::hw::OsShell::instance()),
      m_port(port), m_capacity(capacity > 0 ? capacity : 0), m_device(device), m_ring(m_capacity) {
    zeb::consolePrintf("Init SCom: port:%ld baudrate:%ld\n", port, baudRate);
    if (m_device == nullptr) {
        return;
    }
    char name[32];
    std::snprintf(name, sizeof name, "SCom%ld", port);
    registerTask(static_cast<std::uint32_t>(
        osShell()->createProcess(name, &Task::taskEntry, kPriority, kStackSize, this)));
}

SCom::~SCom() {
    stop();
}

bool SCom::stop(int ms) {
    if (m_device == nullptr) {
        return true; // no thread was made
    }
    m_device->close();
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_signalCv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_finished; });
}

bool SCom::hasStarted() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running || m_finished;
}

void SCom::run() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running = true;
    }
    if (m_device == nullptr) {
        ZEB_ASSERT_VALUE(m_port);
    } else {
        for (;;) {
            const int b = m_device->readByte();
            if (b < 0) {
                break;
            }
            store(static_cast<unsigned char>(b));
        }
    }
    // The owner may free the object as soon as it sees the flag: touch nothing after it.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_running = false;
    m_finished = true;
    m_signalCv.notify_all();
}

void SCom::store(unsigned char byte) {
    bool raise = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_count < m_capacity && m_ring.push(byte)) {
            ++m_count;
        }
        if (m_notifyThreshold > 0 && m_count >= m_notifyThreshold) {
            m_notifyThreshold = 0;
            m_signal = true;
            raise = true;
        }
    }
    if (raise) {
        m_signalCv.notify_all();
    }
}

int SCom::read(char* buffer, int size) {
    // A size of 0 or less has no room even for the terminator.
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    int n = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        n = m_count < size - 1 ? m_count : size - 1;
    }
    // Only this reader moves the read pointer; the receive thread only adds behind it.
    for (int i = 0; i < n; ++i) {
        unsigned char b = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_ring.pop(b);
        }
        buffer[i] = static_cast<char>(b);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_count -= n;
    }
    buffer[n] = '\0';
    return n;
}

void SCom::setNotifyThreshold(int count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_signal = false;
    if (count > 0 && m_count >= count) {
        m_signal = true;
        m_notifyThreshold = 0;
    } else {
        m_notifyThreshold = count > 0 ? count : 0;
    }
}

bool SCom::waitSignal(int ms) {
    std::unique_lock<std::mutex> lock(m_mutex);
    const bool raised = m_signalCv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_signal; });
    m_signal = false;
    return raised;
}

int SCom::count() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_count;
}

namespace {
ZEBMap<long, SCom*>* s_table = nullptr;
std::mutex s_tableMutex;
std::atomic<long> s_defaultLastSetting{0};

SCom* lookup(long port) {
    std::lock_guard<std::mutex> lock(s_tableMutex);
    SCom* found = nullptr;
    if (s_table != nullptr) {
        s_table->find(port - 1, found);
    }
    return found;
}
} // namespace

bool ISCom::open(long port, int bufferSize, long baudRate, long parity, long stopBits, long dataBits,
                 long flag, long setting5, long setting6) {
    if (setting6 == 0) {
        setting6 = s_defaultLastSetting.load();
    }
    {
        std::lock_guard<std::mutex> lock(s_tableMutex);
        if (s_table == nullptr) {
            s_table = new ZEBMap<long, SCom*>(kTableCapacity);
        }
        if (s_table->contains(port - 1)) {
            ZEB_ASSERT_VALUE(port);
            return false;
        }
    }
    IDDSCom* device = nullptr;
    try {
        DDScomFactory& factory = DDScomFactory::instance();
        if (port >= 1 && port <= 17) {
            factory.createPort(port - 1, baudRate, static_cast<int>(parity), static_cast<int>(stopBits),
                               static_cast<int>(dataBits), static_cast<int>(flag), nullptr,
                               static_cast<int>(setting6));
        }
        device = factory.port(port - 1);
    } catch (const std::exception&) {
        // A port number the factory refuses, or a forwarding port nobody created.
        ZEB_ASSERT_VALUE(port);
        return false;
    }
    (void)setting5;
    auto* scom = new SCom(port, bufferSize, baudRate, device);
    {
        std::lock_guard<std::mutex> lock(s_tableMutex);
        if (!s_table->insert(port - 1, scom)) {
            delete scom;
            return false;
        }
    }
    return true;
}

void ISCom::configure(long port, long baudRate, long parity, long stopBits, long dataBits, long unused) {
    SCom* scom = lookup(port);
    if (scom == nullptr || scom->device() == nullptr) {
        ZEB_ASSERT_VALUE(port);
        return;
    }
    scom->device()->setLineParameters(baudRate, static_cast<int>(parity), static_cast<int>(stopBits),
                                      static_cast<int>(dataBits), static_cast<int>(unused));
}

void ISCom::setControl(long port, bool line1, bool line2) {
    SCom* scom = lookup(port);
    if (scom == nullptr || scom->device() == nullptr) {
        ZEB_ASSERT_FAILED();
        return;
    }
    scom->device()->setControlLine1(line1);
    scom->device()->setControlLine2(line2);
}

int ISCom::read(long port, char* buffer, int size) {
    SCom* scom = lookup(port);
    if (scom == nullptr) {
        ZEB_ASSERT_VALUE(port);
        return 0;
    }
    return scom->read(buffer, size);
}

int ISCom::write(long port, const unsigned char* data, int length) {
    SCom* scom = lookup(port);
    if (scom == nullptr || scom->device() == nullptr) {
        ZEB_ASSERT_VALUE(port);
        return 0;
    }
    return scom->device()->writeNoWait(data, length);
}

SCom* ISCom::find(long port) {
    return lookup(port);
}

void ISCom::setDefaultLastSetting(long value) {
    s_defaultLastSetting.store(value);
}

void ISCom::resetForTest() {
    ZEBMap<long, SCom*>* table = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_tableMutex);
        table = s_table;
        s_table = nullptr;
    }
    bool allEnded = true;
    if (table != nullptr) {
        for (int i = 0; i < table->count(); ++i) {
            SCom* scom = table->valueAt(i);
            // A task whose thread has not ended (or never ran and may still be let through
            // the start gate) is kept: its closed device ends the loop at once.
            if (scom->stop()) {
                delete scom;
            } else {
                allEnded = false;
            }
        }
        delete table;
    }
    if (allEnded) {
        DDScomFactory::instance().resetForTest();
    }
}
