#include "Base/ZEBBasic/Source/ZEBText.h"

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/BaseException.h"

namespace {
constexpr const char* kImplementInInheritClass = "Implement in the inherit class.";
}

int ZEBText::writeRaw(const char*, int) {
    ZEB_ASSERT_FAILED();
    return 0;
}

int ZEBText::readRaw(char*, int) {
    ZEB_ASSERT_FAILED();
    return 0;
}

void ZEBText::flush() {}

int ZEBText::writeBlock(const void*, int, int) {
    ZEB_ASSERT_FAILED();
    return 0;
}

int ZEBText::readBlock(void*, int, int) {
    ZEB_ASSERT_FAILED();
    return 0;
}

bool ZEBText::readLine(ZEBStringUC&, bool) {
    ZEB_ASSERT_FAILED();
    return false;
}

bool ZEBText::readLine(char16_t*, int, bool) {
    ZEB_ASSERT_FAILED();
    return false;
}

bool ZEBText::writeLine(const ZEBStringUC&, bool) {
    ZEB_ASSERT_FAILED();
    return false;
}

bool ZEBText::writeText(const char16_t*, bool) {
    ZEB_ASSERT_FAILED();
    return false;
}

void ZEBText::setReadYieldInterval(int) {}

void ZEBText::setTag(int) {}

void ZEBText::setWriteYieldInterval(int) {}

bool ZEBText::open(int) {
    ZEB_THROW(zeb::exception::NotSupportedOperationException, kImplementInInheritClass);
}

int ZEBText::close(int&) {
    ZEB_THROW(zeb::exception::NotSupportedOperationException, kImplementInInheritClass);
}

void ZEBText::close() {
    ZEB_THROW(zeb::exception::NotSupportedOperationException, kImplementInInheritClass);
}
