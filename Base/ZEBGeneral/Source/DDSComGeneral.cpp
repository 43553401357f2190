#include "Base/ZEBGeneral/Source/DDSComGeneral.h"

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBGeneral/Source/IAsynchIO.h"

int DDSComGeneral::write(const unsigned char* bytes, int count, int timeoutMs) {
    if (m_stream == nullptr) {
        ZEB_ASSERT_FAILED();
        return -1;
    }
    return m_stream->writeTimed(bytes, count, timeoutMs);
}

int DDSComGeneral::writeNoWait(const unsigned char* bytes, int count) {
    if (m_stream == nullptr) {
        ZEB_ASSERT_FAILED();
        return 0;
    }
    return m_stream->write(bytes, count);
}

int DDSComGeneral::readByte() {
    if (m_stream == nullptr) {
        ZEB_ASSERT_FAILED();
        return 0;
    }
    unsigned char b = 0;
    if (m_stream->readBlocking(&b, 1) < 1) {
        return 0;
    }
    return b;
}

int DDSComGeneral::read(unsigned char* buffer, int count, int timeoutMs) {
    if (m_stream == nullptr) {
        ZEB_ASSERT_FAILED();
        return -1;
    }
    return m_stream->read(buffer, count, timeoutMs);
}

void DDSComGeneral::readAndDiscard(unsigned char* buffer, int count) {
    if (m_stream == nullptr) {
        ZEB_ASSERT_FAILED();
        return;
    }
    (void)m_stream->readAvailable(buffer, count);
}
