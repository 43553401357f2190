#include "Base/ZEBGeneral/Source/DDScomFactory.h"

#include <atomic>

#include "Base/Hw/Posix/DDSCom.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/DDSComGeneral.h"

namespace {
std::atomic<DDScomFactory*> s_instance{nullptr};
}

DDScomFactory& DDScomFactory::instance() {
    return createOnce(s_instance, [] { return new DDScomFactory(); });
}

IDDSCom* DDScomFactory::createPort(long port, long baudRate, int parity, int stopBits, int dataBits, int flag,
                                   const char* mailboxName, int value) {
    zeb::assert::assertIndexWithinBounds(port, 0L, kLastRealPort + 1, "port", __FILE__, __LINE__);
    zeb::assert::assertTrue(m_real.find(port) == m_real.end(), "port", __FILE__, __LINE__);
    auto* created =
        new DDSCom(static_cast<int>(port), baudRate, parity, stopBits, dataBits, flag, mailboxName, value);
    m_real[port] = created;
    return created;
}

IDDSCom* DDScomFactory::createGeneralPort(long port) {
    zeb::assert::assertGreater(port, kLastRealPort, "port", __FILE__, __LINE__);
    zeb::assert::assertTrue(m_general.find(port) == m_general.end(), "port", __FILE__, __LINE__);
    if (static_cast<int>(m_general.size()) >= kGeneralCapacity) {
        // The table is full: the port is not kept, as with every full framework map.
        ZEB_ASSERT_FAILED();
        return nullptr;
    }
    auto* created = new DDSComGeneral();
    m_general[port] = created;
    return created;
}

IDDSCom* DDScomFactory::port(long port) {
    IDDSCom* found = nullptr;
    if (port <= kLastRealPort) {
        auto it = m_real.find(port);
        if (it != m_real.end()) {
            found = it->second;
        }
    } else {
        auto it = m_general.find(port);
        if (it != m_general.end()) {
            found = it->second;
        }
    }
    zeb::assert::assertNotNull(found, "port", __FILE__, __LINE__);
    return found;
}

void DDScomFactory::resetForTest() {
    for (auto& [number, p] : m_real) {
        delete p;
    }
    for (auto& [number, p] : m_general) {
        delete p;
    }
    m_real.clear();
    m_general.clear();
}
